#pragma once

#include "Minisign.h"

#include <QObject>
#include <QString>

#include <optional>

class Transfer;

// Accepts a downloaded program only with a valid minisign signature by the maker's key; the
// detached signature lies at the program's address + ".minisig".
class SignatureCheck final : public QObject
{
    Q_OBJECT

public:
    // publicKey: the maker's key line (or ".pub" text); an unusable key accepts nothing.
    // transfer fetches the signature (a network one when null).
    explicit SignatureCheck(const QString &publicKey, Transfer *transfer = nullptr,
                            QObject *parent = nullptr);

    // Fetches the signature of sourceUrl and checks file against it. On refusal, reason says
    // why in a sentence for the user.
    bool accept(const QString &sourceUrl, const QString &file, QString *reason);

private:
    std::optional<QByteArray> fetchSignature(const QString &url, QString *reason);

    std::optional<Minisign::PublicKey> m_key;
    Transfer *m_transfer = nullptr;
};
