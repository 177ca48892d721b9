#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Checks detached minisign signatures: the prehashed ("ED", BLAKE2b-512 of the file) and the
// legacy ("Ed", the file itself) forms, and the global signature over the trusted comment.
namespace Minisign {

struct PublicKey
{
    QByteArray keyId; // 8 bytes
    QByteArray key;   // 32 bytes, Ed25519
};

// Reads a public key from its base64 line or from the whole text of a ".pub" file.
std::optional<PublicKey> parsePublicKey(const QString &text);

enum class Verdict
{
    Valid,
    Malformed,         // not the four lines of a signature file
    UnknownAlgorithm,  // neither "ED" nor "Ed"
    WrongKey,          // made with another key
    BadSignature,      // the file is not what was signed
    BadTrustedComment, // the trusted comment is not what was signed
    Unreadable,        // the file cannot be read
    NoCrypto,          // the crypto library failed to start
};

struct Result
{
    Verdict verdict = Verdict::Malformed;
    QString trustedComment;
};

Result verifyFile(const QString &path, const QByteArray &signatureText, const PublicKey &key);

// A sentence for the user about a verdict other than Valid.
QString describe(Verdict verdict);

} // namespace Minisign
