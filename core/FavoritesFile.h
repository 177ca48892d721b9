#pragma once

#include <QByteArray>
#include <QString>

class Favorites;

// The favorites file: one user ID per line, every line ended by CR LF.
namespace FavoritesFile {

inline constexpr char fileName[] = "Favorites.txt";

enum class LoadResult
{
    Loaded,
    Missing,    // no file yet: an empty list
    Unreadable, // the file exists but could not be read: an empty list
};

// Splits on CR LF, LF or a lone CR; a last line without a line end counts as a line.
void parse(const QByteArray &content, Favorites &favorites);
QByteArray serialize(const Favorites &favorites);

LoadResult load(const QString &path, Favorites &favorites, QString *errorText = nullptr);
// Replaces the file as a whole, so a failure never leaves it half-written.
bool save(const QString &path, const Favorites &favorites, QString *errorText = nullptr);

} // namespace FavoritesFile
