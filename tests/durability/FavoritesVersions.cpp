#include "FavoritesVersions.h"

#include "Favorites.h"
#include "FavoritesFile.h"

namespace {
const char savingPrefix[] = "saving ";
}

QString FavoritesVersions::IdAt(int index)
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

void FavoritesVersions::Fill(Favorites &favorites, int count)
{
    for (int index = favorites.Count(); index < count; ++index)
        favorites.Add(IdAt(index));
}

QByteArray FavoritesVersions::Content(int count)
{
    Favorites favorites;
    Fill(favorites, count);
    return FavoritesFile::serialize(favorites);
}

QByteArray FavoritesVersions::SavingLine(int count)
{
    return savingPrefix + QByteArray::number(count) + '\n';
}

int FavoritesVersions::CountOfSavingLine(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith(savingPrefix))
        return -1;
    bool ok = false;
    const int count = trimmed.mid(int(sizeof savingPrefix) - 1).toInt(&ok);
    return ok && count >= 0 ? count : -1;
}
