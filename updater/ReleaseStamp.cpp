#include "ReleaseStamp.h"

#include "InstalledRelease.h"
#include "ReleaseNumber.h"
#include "UpdateFiles.h"

#include <QCoreApplication>
#include <QList>

#include <limits>

namespace {

// A size as the signing script writes it: decimal digits without a leading zero.
std::optional<qint64> parseSize(QStringView text)
{
    if (text.isEmpty() || text.size() > 10 || text.front() == u'0')
        return std::nullopt;
    qint64 size = 0;
    for (const QChar digit : text) {
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        size = size * 10 + (digit.unicode() - u'0');
    }
    if (size > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return size;
}

bool isUpdateFile(const QString &name)
{
    for (const UpdateFile &file : updateFileList()) {
        if (file.name == name)
            return true;
    }
    return false;
}

} // namespace

std::optional<QVersionNumber> ReleaseStamp::parseRelease(QStringView text)
{
    return ReleaseNumber::parse(text);
}

std::optional<ReleaseStamp> ReleaseStamp::fromTrustedComment(QStringView trustedComment)
{
    const QStringView fileField = u"file:";
    const QStringView versionField = u"version:";
    const QStringView sizeField = u"size:";
    const QList<QStringView> fields = trustedComment.split(u' ');
    if (fields.size() < 2 || fields.size() > 3 || !fields.at(0).startsWith(fileField) ||
        !fields.at(1).startsWith(versionField) ||
        (fields.size() == 3 && !fields.at(2).startsWith(sizeField)))
        return std::nullopt;
    ReleaseStamp stamp;
    stamp.file = fields.at(0).mid(fileField.size()).toString();
    if (!isUpdateFile(stamp.file))
        return std::nullopt;
    const auto version = parseRelease(fields.at(1).mid(versionField.size()));
    if (!version)
        return std::nullopt;
    stamp.version = *version;
    if (fields.size() == 3) {
        const auto size = parseSize(fields.at(2).mid(sizeField.size()));
        if (!size)
            return std::nullopt;
        stamp.size = *size;
    }
    return stamp;
}

QString ReleaseStamp::toTrustedComment() const
{
    const QString comment = QStringLiteral("file:%1 version:%2").arg(file, version.toString());
    return size > 0 ? comment + QStringLiteral(" size:%1").arg(size) : comment;
}

ReleaseStampCheck::ReleaseStampCheck(const InstalledRelease &installed,
                                     const QVersionNumber &runRelease)
    : m_files(installed.files)
    , m_program(installed.program)
    , m_run(runRelease)
{
}

ReleaseStampCheck::Verdict ReleaseStampCheck::judge(const QString &trustedComment,
                                                    const QString &fileName, bool mainProgram,
                                                    ReleaseStamp *stamp) const
{
    const std::optional<ReleaseStamp> read = ReleaseStamp::fromTrustedComment(trustedComment);
    if (!read) {
        // Only to say why: the strict reading above has decided.
        if (!trustedComment.contains(QLatin1String("file:")))
            return Verdict::NoFileName;
        if (!trustedComment.contains(QLatin1String("version:")))
            return Verdict::NoVersion;
        return Verdict::Malformed;
    }
    if (stamp)
        *stamp = *read;
    if (read->file != fileName)
        return Verdict::OtherFile;
    if (mainProgram && read->version <= m_program)
        return Verdict::NotNewer;
    if (read->version < m_files)
        return Verdict::OlderRelease;
    if (!m_run.isNull() && read->version != m_run)
        return Verdict::OtherRelease;
    return Verdict::Accepted;
}

QString ReleaseStampCheck::describe(Verdict verdict, const ReleaseStamp &stamp) const
{
    const QString release = stamp.version.toString();
    switch (verdict) {
    case Verdict::Accepted:
        return {};
    case Verdict::NoFileName:
        return QCoreApplication::translate("ReleaseStamp", "Its signature does not name the file.");
    case Verdict::NoVersion:
        return QCoreApplication::translate("ReleaseStamp",
                                           "Its signature does not name a release version.");
    case Verdict::Malformed:
        return QCoreApplication::translate("ReleaseStamp",
                                           "Its signature's comment is not in the maker's form.");
    case Verdict::OtherFile:
        return QCoreApplication::translate("ReleaseStamp",
                                           "Its signature is for another file (%1).")
            .arg(stamp.file);
    case Verdict::OlderRelease:
        return QCoreApplication::translate("ReleaseStamp",
                                           "It belongs to release %1, older than the installed %2.")
            .arg(release, m_files.toString());
    case Verdict::NotNewer:
        return QCoreApplication::translate(
                   "ReleaseStamp", "It is release %1, which is not newer than the installed %2.")
            .arg(release, m_program.toString());
    case Verdict::OtherRelease:
        return QCoreApplication::translate(
                   "ReleaseStamp", "It belongs to release %1, but this update installs release %2.")
            .arg(release, m_run.toString());
    }
    return {};
}
