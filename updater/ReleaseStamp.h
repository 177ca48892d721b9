#pragma once

#include <QString>
#include <QStringView>
#include <QVersionNumber>

#include <optional>

struct InstalledRelease;

// What a signature says it is for: the file and the release, written in its trusted comment
// exactly as the signing script writes it, "file:NAME version:X.Y.Z", and with the file's size
// in bytes when the script was asked for it, "file:NAME version:X.Y.Z size:N". Without this, a
// valid signature of one file could vouch for another, or an older release could be served
// back.
struct ReleaseStamp
{
    QString file;
    QVersionNumber version;
    qint64 size = 0; // 0: not named

    // Nothing unless the comment is in that very form, NAME is a file of the update, the
    // release is three plain numbers and the size a plain number from 1 to 2^31 - 1 (what a
    // download may announce); no other field may stand beside them.
    static std::optional<ReleaseStamp> fromTrustedComment(QStringView trustedComment);
    // A release number as the signing script writes it: three dot-separated decimal numbers,
    // without signs or leading zeros, of at most nine digits each.
    static std::optional<QVersionNumber> parseRelease(QStringView text);

    QString toTrustedComment() const;
};

class ReleaseStampCheck
{
public:
    enum class Verdict
    {
        Accepted,
        NoFileName,   // the comment names no file
        NoVersion,    // the comment names no release
        Malformed,    // not in the signing script's form
        OtherFile,    // made for another file of the update
        OlderRelease, // from a release before the installed one
        NotNewer,     // a main program that is not newer than the installed one
        OtherRelease, // another release than the files this run already accepted
    };

    // installed: what the program's folder holds. runRelease: the release of the files this run
    // has accepted so far (none yet when null); one run installs one release only.
    explicit ReleaseStampCheck(const InstalledRelease &installed,
                               const QVersionNumber &runRelease = {});

    // mainProgram: the program itself must be newer than the installed program; every file must
    // be of a release no older than any installed file. stamp receives what a comment in the
    // signing script's form names.
    Verdict judge(const QString &trustedComment, const QString &fileName, bool mainProgram,
                  ReleaseStamp *stamp = nullptr) const;
    // A sentence for the user about a verdict other than Accepted.
    QString describe(Verdict verdict, const ReleaseStamp &stamp) const;

private:
    QVersionNumber m_files;
    QVersionNumber m_program;
    QVersionNumber m_run;
};
