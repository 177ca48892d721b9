#include "VersionPage.h"

#include "ProgramInfo.h"
#include "ReleaseNumber.h"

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
    const std::optional<QVersionNumber> announced =
        ReleaseNumber::parse(QStringView(result.announcedVersion).trimmed());
    const std::optional<QVersionNumber> installed = ReleaseNumber::parse(builtInVersion);
    using Outcome = VersionPageResult::Outcome;
    if (!announced || !installed)
        result.outcome = Outcome::Unreadable;
    else if (*announced == *installed)
        result.outcome = Outcome::SameVersion;
    else
        result.outcome = *announced > *installed ? Outcome::NewerVersion : Outcome::OlderVersion;
    return result;
}

VersionPageResult parseVersionPage(const QString &page)
{
    return parseVersionPage(page, ProgramInfo::builtInVersion());
}
