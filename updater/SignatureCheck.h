#pragma once

#include "Minisign.h"
#include "ReleaseStamp.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QEventLoop;
class Transfer;

// Accepts a downloaded update file only with a valid minisign signature by the maker's key
// whose trusted comment names that file and a release it may install; the detached signature
// lies at the file's address + ".minisig". The signature is fetched and its comment judged
// first, so that nothing of a file it does not vouch for is fetched, and the file no larger
// than the comment allows.
class SignatureCheck final : public QObject
{
    Q_OBJECT

public:
    // publicKey: the maker's key line (or ".pub" text); an unusable key accepts nothing.
    // releases: which releases may be installed. transfer fetches the signature (a network one
    // when null).
    SignatureCheck(const QString &publicKey, const ReleaseStampCheck &releases,
                   Transfer *transfer = nullptr, QObject *parent = nullptr);

    // Fetches the signature of sourceUrl, to be installed as fileName, and judges what its
    // trusted comment names. On refusal, reason says why in a sentence for the user; on
    // acceptance, stamp receives the file, release and size the signature names.
    bool fetch(const QString &sourceUrl, const QString &fileName, bool mainProgram, QString *reason,
               ReleaseStamp *stamp = nullptr);
    // Whether file, downloaded after fetch accepted its signature, is what that signature signs.
    bool matches(const QString &file, QString *reason) const;
    // Ends a fetch that is running at once; accept then refuses the file.
    void cancel();

private:
    std::optional<QByteArray> fetchSignature(const QString &url, QString *reason);

    std::optional<Minisign::PublicKey> m_key;
    Minisign::Signature m_signature;
    ReleaseStampCheck m_stampCheck;
    Transfer *m_transfer = nullptr;
    QPointer<QEventLoop> m_wait;
    bool m_cancelled = false;
};
