#include "VersionPage.h"

#include "ProgramInfo.h"

VersionPageResult parseVersionPage(const QString &page, const QString &builtInVersion)
{
    static const QString marker = QStringLiteral("Version =");

    const QString chunk = page.left(versionPageReadLimit);
    VersionPageResult result;
    const qsizetype markerAt = chunk.indexOf(marker, 0, Qt::CaseSensitive);
    if (markerAt < 0)
        return result;

    const qsizetype versionAt = markerAt + marker.size();
    const qsizetype endAt = chunk.indexOf(QLatin1Char('+'), versionAt);
    if (endAt < 0) {
        // Without its end the version is unknown: better no prompt than a wrong one.
        result.outcome = VersionPageResult::Outcome::NoVersionEnd;
        return result;
    }

    result.announcedVersion = chunk.mid(versionAt, endAt - versionAt);
    result.outcome = result.announcedVersion == builtInVersion
                         ? VersionPageResult::Outcome::SameVersion
                         : VersionPageResult::Outcome::OtherVersion;
    return result;
}

VersionPageResult parseVersionPage(const QString &page)
{
    return parseVersionPage(page, ProgramInfo::builtInVersion());
}
