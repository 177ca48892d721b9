#include "FuzzText.h"

#include "Favorites.h"
#include "FavoritesFile.h"

namespace {

QStringList ids(const Favorites &favorites)
{
    QStringList list;
    for (const Favorite &favorite : favorites)
        list.append(favorite.userId());
    return list;
}

} // namespace

// A favorites file as found on disk, written by this or an older program, or damaged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Favorites read;
    FavoritesFile::parse(fuzz::bytes(data, size), read);
    const QStringList first = ids(read);
    for (const QString &id : first) {
        fuzz::require(!id.contains(QLatin1Char('\r')) && !id.contains(QLatin1Char('\n')),
                      "no user ID holds a line end");
    }

    // What the program saves reads back as the same list.
    Favorites again;
    FavoritesFile::parse(FavoritesFile::serialize(read), again);
    fuzz::require(ids(again) == first, "save and load keep every user ID");
    return 0;
}
