#pragma once

#include "Minisign.h"
#include "ReleaseStamp.h"

#include <QObject>
#include <QString>

#include <optional>

class Transfer;

// Accepts a downloaded update file only with a valid minisign signature by the maker's key
// whose trusted comment names that file and a release it may install; the detached signature
// lies at the file's address + ".minisig".
class SignatureCheck final : public QObject
{
    Q_OBJECT

public:
    // publicKey: the maker's key line (or ".pub" text); an unusable key accepts nothing.
    // installedRelease: the release this updater belongs to. transfer fetches the signature
    // (a network one when null).
    SignatureCheck(const QString &publicKey, const QVersionNumber &installedRelease,
                   Transfer *transfer = nullptr, QObject *parent = nullptr);

    // Fetches the signature of sourceUrl and checks file, downloaded for fileName, against it.
    // On refusal, reason says why in a sentence for the user.
    bool accept(const QString &sourceUrl, const QString &file, const QString &fileName,
                bool mainProgram, QString *reason);

private:
    std::optional<QByteArray> fetchSignature(const QString &url, QString *reason);

    std::optional<Minisign::PublicKey> m_key;
    ReleaseStampCheck m_stampCheck;
    Transfer *m_transfer = nullptr;
};
