// Loads the favorites file, then adds one ID and saves, over and over, announcing each save on
// standard output before it starts, until it has saved the number of times asked or is killed.

#include "Favorites.h"
#include "FavoritesFile.h"
#include "FavoritesVersions.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {
int fail(const QString &text)
{
    std::fprintf(stderr, "favorites_writer: %s\n", qPrintable(text));
    return 1;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3)
        return fail(QStringLiteral("usage: favorites_writer FILE SAVES"));
    const QString path = QString::fromLocal8Bit(argv[1]);
    bool ok = false;
    const int saves = QByteArray(argv[2]).toInt(&ok);
    if (!ok || saves < 0)
        return fail(QStringLiteral("SAVES must be a count"));

    Favorites favorites;
    QString error;
    if (FavoritesFile::load(path, favorites, &error) == FavoritesFile::LoadResult::Unreadable)
        return fail(error);
    // Only a whole earlier version may be built on.
    int index = 0;
    for (const Favorite &favorite : favorites) {
        if (favorite.userId() != FavoritesVersions::idAt(index++))
            return fail(QStringLiteral("the file is not a version the writer saved"));
    }

    for (int done = 0; done < saves; ++done) {
        FavoritesVersions::fill(favorites, favorites.count() + 1);
        const QByteArray line = FavoritesVersions::savingLine(favorites.count());
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
        if (!FavoritesFile::save(path, favorites, &error))
            return fail(error);
    }
    return EXIT_SUCCESS;
}
