#include "ReleaseStamp.h"

#include <QCoreApplication>
#include <QRegularExpression>

ReleaseStamp ReleaseStamp::fromTrustedComment(const QString &trustedComment)
{
    ReleaseStamp stamp;
    static const QRegularExpression separators(QStringLiteral("[ \\t]+"));
    for (const QString &field : trustedComment.split(separators, Qt::SkipEmptyParts)) {
        if (field.startsWith(QLatin1String("file:"))) {
            stamp.file = field.mid(5);
        } else if (field.startsWith(QLatin1String("version:"))) {
            // Only a plain dotted number counts; "1.2.3-rc1" or "1.2x" names no release.
            const QString text = field.mid(8);
            qsizetype end = 0;
            const QVersionNumber version = QVersionNumber::fromString(text, &end);
            stamp.version = end == text.size() ? version : QVersionNumber();
        }
    }
    return stamp;
}

ReleaseStampCheck::ReleaseStampCheck(const QVersionNumber &installedRelease)
    : m_installed(installedRelease)
{
}

ReleaseStampCheck::Verdict ReleaseStampCheck::judge(const ReleaseStamp &stamp,
                                                    const QString &fileName, bool mainProgram) const
{
    if (stamp.file.isEmpty())
        return Verdict::NoFileName;
    if (stamp.file != fileName)
        return Verdict::OtherFile;
    if (stamp.version.isNull())
        return Verdict::NoVersion;
    const int order = QVersionNumber::compare(stamp.version, m_installed);
    if (order < 0)
        return mainProgram ? Verdict::NotNewer : Verdict::OlderRelease;
    if (order == 0 && mainProgram)
        return Verdict::NotNewer;
    return Verdict::Accepted;
}

QString ReleaseStampCheck::describe(Verdict verdict, const ReleaseStamp &stamp) const
{
    const QString installed = m_installed.toString();
    const QString release = stamp.version.toString();
    switch (verdict) {
    case Verdict::Accepted:
        return {};
    case Verdict::NoFileName:
        return QCoreApplication::translate("ReleaseStamp", "Its signature does not name the file.");
    case Verdict::OtherFile:
        return QCoreApplication::translate("ReleaseStamp",
                                           "Its signature is for another file (%1).")
            .arg(stamp.file);
    case Verdict::NoVersion:
        return QCoreApplication::translate("ReleaseStamp",
                                           "Its signature does not name a release version.");
    case Verdict::OlderRelease:
        return QCoreApplication::translate("ReleaseStamp",
                                           "It belongs to release %1, older than the installed %2.")
            .arg(release, installed);
    case Verdict::NotNewer:
        return QCoreApplication::translate(
                   "ReleaseStamp", "It is release %1, which is not newer than the installed %2.")
            .arg(release, installed);
    }
    return {};
}
