#pragma once

#include <QByteArray>
#include <QString>

class Favorites;

// The writer and the test agree on one growing list: version N holds the first N IDs of a
// fixed sequence, so any file can be told apart as a whole version or something else.
namespace FavoritesVersions {

QString IdAt(int index);
void Fill(Favorites &favorites, int count);
QByteArray Content(int count); // the file as a save of version count writes it

// The writer's line before it saves version count, and its reading.
QByteArray SavingLine(int count);
int CountOfSavingLine(const QByteArray &line); // -1 when it is no such line

} // namespace FavoritesVersions
