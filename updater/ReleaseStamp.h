#pragma once

#include <QString>
#include <QVersionNumber>

// What a signature says it is for: the file and the release, written in its trusted comment
// as "file:NAME version:X.Y.Z" (other fields, such as minisign's own timestamp, may stand
// beside them). Without this, a valid signature of one file could vouch for another, or an
// older release could be served back.
struct ReleaseStamp
{
    QString file;
    QVersionNumber version;

    static ReleaseStamp fromTrustedComment(const QString &trustedComment);
};

class ReleaseStampCheck
{
public:
    enum class Verdict
    {
        Accepted,
        NoFileName,   // the comment names no file
        OtherFile,    // made for another file of the update
        NoVersion,    // the comment names no release
        OlderRelease, // from a release before the installed one
        NotNewer,     // a main program that is not newer than the installed one
    };

    explicit ReleaseStampCheck(const QVersionNumber &installedRelease);

    // mainProgram: the program itself must be newer than the installed release; the other
    // files may also come from the installed release.
    Verdict judge(const ReleaseStamp &stamp, const QString &fileName, bool mainProgram) const;
    // A sentence for the user about a verdict other than Accepted.
    QString describe(Verdict verdict, const ReleaseStamp &stamp) const;

private:
    QVersionNumber m_installed;
};
