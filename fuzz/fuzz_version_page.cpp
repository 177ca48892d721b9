#include "FuzzText.h"

#include "VersionPage.h"

// The maker's version page as the server sends it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (const QString &page : fuzz::texts(data, size)) {
        parseVersionPage(page);
        const VersionPageResult result = parseVersionPage(page, QStringLiteral("1.0.1"));
        if (result.outcome != VersionPageResult::Outcome::NoMarker &&
            result.outcome != VersionPageResult::Outcome::NoVersionEnd) {
            fuzz::require(!result.announcedVersion.contains(QLatin1Char('+')),
                          "announced version stops at the first '+'");
            fuzz::require(page.left(versionPageReadLimit)
                              .contains(QLatin1String("Version =") + result.announcedVersion +
                                        QLatin1Char('+')),
                          "announced version stands between marker and '+' in the read part");
        }
        fuzz::require(result.offersUpdate() ==
                          (result.outcome == VersionPageResult::Outcome::NewerVersion),
                      "an update is offered exactly for a newer release");
    }
    return 0;
}
