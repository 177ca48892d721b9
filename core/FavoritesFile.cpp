#include "FavoritesFile.h"

#include "Favorites.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
QString decodeLine(const QByteArray &line)
{
    // Files written by this program are UTF-8; an older file in a single-byte code page
    // keeps its letters instead of turning into replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (!utf8.hasError()) {
        // A byte-order mark is never part of a user ID, however many an editor wrote.
        while (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return QString::fromLatin1(line);
}

bool isUserId(const QString &text)
{
    return !text.trimmed().isEmpty() && !text.contains(QChar(u'\0'));
}
} // namespace

void FavoritesFile::parse(const QByteArray &content, Favorites &favorites)
{
    qsizetype start = 0;
    const qsizetype size = content.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && content.at(end) != '\r' && content.at(end) != '\n')
            ++end;
        const QString line = decodeLine(content.mid(start, end - start));
        if (isUserId(line))
            favorites.add(line);
        if (end < size && content.at(end) == '\r' && end + 1 < size && content.at(end + 1) == '\n')
            ++end;
        start = end + 1;
    }
}

QByteArray FavoritesFile::serialize(const Favorites &favorites)
{
    QByteArray content;
    for (const Favorite &favorite : favorites)
        content += favorite.userId().toUtf8() + "\r\n";
    return content;
}

FavoritesFile::LoadResult FavoritesFile::load(const QString &path, Favorites &favorites,
                                              QString *errorText)
{
    QFile file(path);
    if (!file.exists())
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return LoadResult::Unreadable;
    }
    if (file.size() > maxFileBytes)
        return LoadResult::TooLarge;
    // One byte more than allowed tells a file that grew since its size was read.
    const QByteArray content = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file.errorString();
        return LoadResult::Unreadable;
    }
    if (content.size() > maxFileBytes)
        return LoadResult::TooLarge;
    Favorites read;
    parse(content, read);
    if (read.count() > maxEntries)
        return LoadResult::TooLarge;
    for (const Favorite &favorite : read)
        favorites.add(favorite.userId());
    return LoadResult::Loaded;
}

QString FavoritesFile::setAside(const QString &path, const QString &reason)
{
    const QString aside =
        path + QLatin1Char('.') + reason + QLatin1Char('-') +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    return QFile::rename(path, aside) ? aside : QString();
}

bool FavoritesFile::save(const QString &path, const Favorites &favorites, QString *errorText)
{
    QSaveFile file(path);
    const QByteArray content = serialize(favorites);
    // Unbuffered, so a full disk shows in write(): a failed flush inside commit() would
    // still put the short file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(content) != content.size()) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}
