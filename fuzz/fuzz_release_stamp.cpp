#include "FuzzText.h"

#include "InstalledRelease.h"
#include "ReleaseStamp.h"
#include "UpdateFiles.h"

namespace {

bool isUpdateFile(const QString &name)
{
    for (const UpdateFile &file : updateFileList()) {
        if (file.name == name)
            return true;
    }
    return false;
}

// The form the signing script writes: three numbers, none with a leading zero.
bool isScriptRelease(const QVersionNumber &version)
{
    if (version.segmentCount() != 3)
        return false;
    for (const int number : version.segments()) {
        if (number < 0)
            return false;
    }
    return true;
}

void checkComment(const QString &comment)
{
    const std::optional<ReleaseStamp> stamp = ReleaseStamp::fromTrustedComment(comment);
    if (stamp) {
        fuzz::require(stamp->toTrustedComment() == comment,
                      "an accepted comment prints back to the same text");
        fuzz::require(isUpdateFile(stamp->file), "an accepted comment names a file of the update");
        fuzz::require(isScriptRelease(stamp->version),
                      "an accepted comment names a release of three numbers");
    }

    const std::optional<QVersionNumber> release = ReleaseStamp::parseRelease(comment);
    if (release) {
        // Printing gives no leading zeros, so this also says the text had none.
        fuzz::require(release->toString() == comment,
                      "an accepted release prints back to the same text");
        fuzz::require(isScriptRelease(*release), "an accepted release has three numbers");
    }

    // Installed: files of 1.0.3, the program of 1.0.1; one run already at 1.0.4, one not.
    const InstalledRelease installed{QVersionNumber(1, 0, 3), QVersionNumber(1, 0, 1)};
    for (const QVersionNumber &run : {QVersionNumber(), QVersionNumber(1, 0, 4)}) {
        const ReleaseStampCheck check(installed, run);
        for (const QString &name : {QStringLiteral("Graphic4.gif"), mainProgramName()}) {
            const bool mainProgram = name == mainProgramName();
            ReleaseStamp named;
            const ReleaseStampCheck::Verdict verdict =
                check.judge(comment, name, mainProgram, &named);
            if (verdict != ReleaseStampCheck::Verdict::Accepted) {
                fuzz::require(!check.describe(verdict, named).isEmpty(), "a refusal says why");
                continue;
            }
            fuzz::require(stamp.has_value() && named.file == stamp->file &&
                              named.version == stamp->version,
                          "only a comment in the script's form is accepted");
            fuzz::require(named.file == name, "accepted only for the file it names");
            fuzz::require(named.version >= installed.files, "no release older than installed");
            fuzz::require(!mainProgram || named.version > installed.program,
                          "a program only when newer than the installed one");
            fuzz::require(run.isNull() || named.version == run, "one release per run");
        }
    }
}

} // namespace

// A signature's trusted comment (after minisign checked it, so from the maker or replayed),
// and the record of the installed release beside the program.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (const QString &text : fuzz::texts(data, size))
        checkComment(text);

    const QByteArray bytes = fuzz::bytes(data, size);
    const std::optional<InstalledRelease> record = InstalledRelease::parse(bytes);
    if (record) {
        fuzz::require(record->text() == bytes || record->text() == bytes + '\n',
                      "an accepted record prints back to the same text");
        fuzz::require(isScriptRelease(record->files) && isScriptRelease(record->program),
                      "a record holds releases of three numbers");
        fuzz::require(record->program <= record->files, "the program is not ahead of the files");
    }
    return 0;
}
