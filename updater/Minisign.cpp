#include "Minisign.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>

#include <sodium.h>

namespace {

constexpr int KeyIdBytes = 8;
constexpr int AlgorithmBytes = 2;
constexpr int SignatureBytes = crypto_sign_BYTES;
constexpr int HashBytes = crypto_generichash_BYTES_MAX;
constexpr qint64 ReadChunk = 64 * 1024;

const char *const TrustedCommentPrefix = "trusted comment: ";
const char *const UntrustedCommentPrefix = "untrusted comment: ";

std::optional<QByteArray> decodeBase64(const QByteArray &text, int expectedBytes)
{
    QByteArray binary(expectedBytes, '\0');
    size_t length = 0;
    const char *end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(binary.data()), binary.size(),
                          text.constData(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    if (end != text.constData() + text.size() || length != size_t(expectedBytes))
        return std::nullopt;
    return binary;
}

QList<QByteArray> textLines(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool verify(const QByteArray &signature, const QByteArray &message, const QByteArray &key)
{
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(signature.constData()),
               reinterpret_cast<const unsigned char *>(message.constData()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char *>(key.constData())) == 0;
}

std::optional<QByteArray> hashFile(QFile &file)
{
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, HashBytes);
    for (;;) {
        const QByteArray chunk = file.read(ReadChunk);
        if (chunk.isEmpty())
            break;
        crypto_generichash_update(&state,
                                  reinterpret_cast<const unsigned char *>(chunk.constData()),
                                  static_cast<unsigned long long>(chunk.size()));
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QByteArray digest(HashBytes, '\0');
    crypto_generichash_final(&state, reinterpret_cast<unsigned char *>(digest.data()), HashBytes);
    return digest;
}

} // namespace

std::optional<Minisign::PublicKey> Minisign::parsePublicKey(const QString &text)
{
    if (sodium_init() < 0)
        return std::nullopt;
    // The key is the last non-empty line: the whole ".pub" file or just its key line.
    const QList<QByteArray> lines = textLines(text.trimmed().toLatin1());
    if (lines.isEmpty())
        return std::nullopt;
    const auto binary = decodeBase64(lines.last().trimmed(),
                                     AlgorithmBytes + KeyIdBytes + crypto_sign_PUBLICKEYBYTES);
    if (!binary || !binary->startsWith("Ed"))
        return std::nullopt;
    PublicKey key;
    key.keyId = binary->mid(AlgorithmBytes, KeyIdBytes);
    key.key = binary->mid(AlgorithmBytes + KeyIdBytes);
    return key;
}

Minisign::Signature Minisign::readSignature(const QByteArray &signatureText, const PublicKey &key)
{
    Signature read;
    if (sodium_init() < 0) {
        read.verdict = Verdict::NoCrypto;
        return read;
    }
    const QList<QByteArray> lines = textLines(signatureText);
    if (lines.size() != 4 || !lines.at(0).startsWith(UntrustedCommentPrefix) ||
        !lines.at(2).startsWith(TrustedCommentPrefix))
        return read;
    const auto signatureBlock =
        decodeBase64(lines.at(1).trimmed(), AlgorithmBytes + KeyIdBytes + SignatureBytes);
    const auto globalSignature = decodeBase64(lines.at(3).trimmed(), SignatureBytes);
    if (!signatureBlock || !globalSignature)
        return read;

    const QByteArray algorithm = signatureBlock->left(AlgorithmBytes);
    const QByteArray keyId = signatureBlock->mid(AlgorithmBytes, KeyIdBytes);
    const QByteArray signature = signatureBlock->mid(AlgorithmBytes + KeyIdBytes);
    if (algorithm != "ED" && algorithm != "Ed") {
        read.verdict = Verdict::UnknownAlgorithm;
        return read;
    }
    if (keyId != key.keyId || key.key.size() != crypto_sign_PUBLICKEYBYTES) {
        read.verdict = Verdict::WrongKey;
        return read;
    }
    const QByteArray trustedComment = lines.at(2).mid(qstrlen(TrustedCommentPrefix));
    if (!verify(*globalSignature, signature + trustedComment, key.key)) {
        read.verdict = Verdict::BadTrustedComment;
        return read;
    }
    read.verdict = Verdict::Valid;
    read.prehashed = algorithm == "ED";
    read.signature = signature;
    read.trustedComment = QString::fromUtf8(trustedComment);
    return read;
}

Minisign::Verdict Minisign::verifyFile(const QString &path, const Signature &signature,
                                       const PublicKey &key)
{
    if (signature.verdict != Verdict::Valid)
        return signature.verdict;
    if (sodium_init() < 0)
        return Verdict::NoCrypto;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Verdict::Unreadable;
    QByteArray message;
    if (signature.prehashed) {
        const auto digest = hashFile(file);
        if (!digest)
            return Verdict::Unreadable;
        message = *digest;
    } else {
        message = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return Verdict::Unreadable;
    }
    return verify(signature.signature, message, key.key) ? Verdict::Valid : Verdict::BadSignature;
}

Minisign::Result Minisign::verifyFile(const QString &path, const QByteArray &signatureText,
                                      const PublicKey &key)
{
    const Signature signature = readSignature(signatureText, key);
    Result result;
    result.verdict = verifyFile(path, signature, key);
    if (result.verdict == Verdict::Valid)
        result.trustedComment = signature.trustedComment;
    return result;
}

QString Minisign::describe(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Valid:
        return QCoreApplication::translate("Minisign", "The signature is valid.");
    case Verdict::Malformed:
        return QCoreApplication::translate("Minisign", "The signature file is damaged.");
    case Verdict::UnknownAlgorithm:
        return QCoreApplication::translate("Minisign", "The signature uses an unknown method.");
    case Verdict::WrongKey:
        return QCoreApplication::translate("Minisign",
                                           "The file was not signed with the maker's key.");
    case Verdict::BadSignature:
        return QCoreApplication::translate("Minisign", "The file is not the one its maker signed.");
    case Verdict::BadTrustedComment:
        return QCoreApplication::translate("Minisign", "The signature's comment has been altered.");
    case Verdict::Unreadable:
        return QCoreApplication::translate("Minisign", "The downloaded file cannot be read.");
    case Verdict::NoCrypto:
        return QCoreApplication::translate("Minisign",
                                           "The signature check cannot start on this system.");
    }
    return {};
}
