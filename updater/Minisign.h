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

// A signature file whose trusted comment was checked against the key; the file it signs is not
// needed for that, so what the comment says can be judged before the file is fetched.
struct Signature
{
    Verdict verdict = Verdict::Malformed; // Valid once the comment is the signer's
    bool prehashed = false;
    QByteArray signature; // 64 bytes, over the file or its hash
    QString trustedComment;
};

Signature readSignature(const QByteArray &signatureText, const PublicKey &key);
// Whether the file at path is what a signature that readSignature found Valid signs.
Verdict verifyFile(const QString &path, const Signature &signature, const PublicKey &key);
// Both checks at once.
Result verifyFile(const QString &path, const QByteArray &signatureText, const PublicKey &key);

// A sentence for the user about a verdict other than Valid.
QString describe(Verdict verdict);

} // namespace Minisign
