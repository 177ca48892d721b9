#include "FavoritesVersions.h"

#include "Favorites.h"
#include "FavoritesFile.h"

namespace {
const char savingPrefix[] = "saving ";
}

QString FavoritesVersions::idAt(int index)
{
    // Lengths vary and some IDs need more than one byte per letter, so no two versions
    // share a size by accident and a cut inside a letter would show.
    switch (index % 3) {
    case 0:
        return QStringLiteral("member%1").arg(index);
    case 1:
        return QStringLiteral("m\u00fcller_%1_seller").arg(index);
    default:
        return QStringLiteral("trader.%1.%2").arg(index).arg(QString(index % 11, QLatin1Char('x')));
    }
}

void FavoritesVersions::fill(Favorites &favorites, int count)
{
    for (int index = favorites.count(); index < count; ++index)
        favorites.add(idAt(index));
}

QByteArray FavoritesVersions::content(int count)
{
    Favorites favorites;
    fill(favorites, count);
    return FavoritesFile::serialize(favorites);
}

QByteArray FavoritesVersions::savingLine(int count)
{
    return savingPrefix + QByteArray::number(count) + '\n';
}

int FavoritesVersions::countOfSavingLine(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith(savingPrefix))
        return -1;
    bool ok = false;
    const int count = trimmed.mid(int(sizeof savingPrefix) - 1).toInt(&ok);
    return ok && count >= 0 ? count : -1;
}
