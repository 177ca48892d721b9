#include "FuzzText.h"

#include "Sites.h"

// The address of the page a tab shows, moved to each marketplace site.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (const QString &url : fuzz::texts(data, size)) {
        for (const Site &site : Sites::all()) {
            const QString moved = Sites::rewriteToDomain(url, site.domain);
            fuzz::require(moved.isEmpty() || moved.contains(site.domain),
                          "a moved address holds the new domain");
        }
    }
    return 0;
}
