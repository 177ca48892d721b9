#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class Favorites;

// The favorites file: one user ID per line, every line ended by CR LF.
namespace FavoritesFile {

inline constexpr char fileName[] = "Favorites.txt";
// A list of user IDs is far smaller than either; a larger file is set aside unread, so that
// the program neither stalls nor fills its memory on it.
inline constexpr qint64 maxFileBytes = 1024 * 1024;
inline constexpr int maxEntries = 10000;

enum class LoadResult
{
    Loaded,
    Missing,    // no file yet: an empty list
    Unreadable, // the file exists but could not be read: an empty list
    TooLarge,   // more bytes or entries than a list of favorites has: an empty list
};

// Splits on CR LF, LF or a lone CR; a last line without a line end counts as a line. Lines
// that are blank, only white space or hold a NUL are no user ID and are dropped.
void parse(const QByteArray &content, Favorites &favorites);
QByteArray serialize(const Favorites &favorites);

LoadResult load(const QString &path, Favorites &favorites, QString *errorText = nullptr);
// Renames the file to one beside it that tells why and when; the new name, or empty.
QString setAside(const QString &path, const QString &reason);
// Replaces the file as a whole, so a failure never leaves it half-written.
bool save(const QString &path, const Favorites &favorites, QString *errorText = nullptr);

} // namespace FavoritesFile
