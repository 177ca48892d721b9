#include "FuzzText.h"

#include "Minisign.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The updater tests' public key (tests/updater/keys/test.pub): the seeds are signed with it.
const char testKeyLine[] = "RWTT3NifmnSBZwHPg7YYvmQf3zGMAFlT+a8bXznRbp1YzDVVXs5CL+MG";

const QString &downloadPath()
{
    // In memory where the system has it: a disk file system's truncate and write-back on every
    // input would cost more than the check itself.
    static const QString shared = QStringLiteral("/dev/shm");
    static QTemporaryDir dir(QFileInfo(shared).isDir()
                                 ? shared + QLatin1String("/fuzz_minisign-XXXXXX")
                                 : QDir::tempPath() + QLatin1String("/fuzz_minisign-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("download"));
    return path;
}

void writeDownload(const QByteArray &content)
{
    QFile file(downloadPath());
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate),
                  "the fuzzer can write its download file");
    fuzz::require(file.write(content) == content.size(), "the download file is written whole");
}

} // namespace

// A ".minisig" file and the file it claims to sign, both from the download server:
// the signature text up to the first NUL byte, the downloaded file after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::optional<Minisign::PublicKey> trusted =
        Minisign::parsePublicKey(QString::fromLatin1(testKeyLine));
    fuzz::require(trusted.has_value(), "the built-in test key parses");

    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype split = input.indexOf('\0');
    const QByteArray signature = split < 0 ? input : input.left(split);
    writeDownload(split < 0 ? QByteArray() : input.mid(split + 1));

    const Minisign::Result result = Minisign::verifyFile(downloadPath(), signature, *trusted);
    fuzz::require(result.verdict != Minisign::Verdict::Unreadable &&
                      result.verdict != Minisign::Verdict::NoCrypto,
                  "the check runs to a verdict about the input");
    fuzz::require(result.verdict == Minisign::Verdict::Valid || result.trustedComment.isEmpty(),
                  "a trusted comment only from a valid signature");

    // A key from the outside, read the same way as a ".pub" file.
    for (const QString &text : fuzz::texts(data, size)) {
        const auto key = Minisign::parsePublicKey(text);
        if (key) {
            fuzz::require(key->keyId.size() == 8 && key->key.size() == 32,
                          "a parsed key has its full size");
            Minisign::verifyFile(downloadPath(), signature, *key);
        }
    }
    return 0;
}
