#pragma once

#include <QByteArray>
#include <QString>

class Favorites;

// The writer and the test agree on one growing list: version N holds the first N IDs of a
// fixed sequence, so any file can be told apart as a whole version or something else.
namespace FavoritesVersions {

QString idAt(int index);
void fill(Favorites &favorites, int count);
QByteArray content(int count); // the file as a save of version count writes it

// The writer's line before it saves version count, and its reading.
QByteArray savingLine(int count);
int countOfSavingLine(const QByteArray &line); // -1 when it is no such line

} // namespace FavoritesVersions
