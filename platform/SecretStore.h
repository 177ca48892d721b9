#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace QKeychain {
class Job;
}

// The platform's protected store for secrets of the current user, one text per key.
// Every request answers later through finished, carrying the number that started it.
class SecretStore : public QObject
{
    Q_OBJECT

public:
    enum class Status
    {
        Ok,
        // A read of a key that holds nothing.
        NotFound,
        // No secret service to talk to (no session bus, no keyring daemon, no backend).
        Unavailable,
        // The service answered with a refusal or an error.
        Failed,
        // The user dismissed the keyring's own prompt (to unlock it, say).
        Cancelled,
    };
    Q_ENUM(Status)

    using QObject::QObject;
    ~SecretStore() override;

    virtual int readSecret(const QString &key) = 0;
    virtual int writeSecret(const QString &key, const QString &secret) = 0;
    // Removing a key that holds nothing is Ok.
    virtual int deleteSecret(const QString &key) = 0;

Q_SIGNALS:
    // secret is the text read; empty for writes, deletes and failures.
    void finished(int request, SecretStore::Status status, const QString &secret);

protected:
    int nextRequest();

private:
    int m_lastRequest = 0;
};

// SecretStore over QtKeychain (Secret Service on Linux), never with its plaintext fallback.
// Requests run one at a time in the order given, so the last write of a key wins.
class KeychainSecretStore final : public SecretStore
{
    Q_OBJECT

public:
    explicit KeychainSecretStore(const QString &service = QStringLiteral("LookwellPro"),
                                 QObject *parent = nullptr);
    // Gives requests still queued a short while to reach the service, so that a password
    // saved as the program ends is not lost.
    ~KeychainSecretStore() override;

    int readSecret(const QString &key) override;
    int writeSecret(const QString &key, const QString &secret) override;
    int deleteSecret(const QString &key) override;

    // Runs the event loop until every request has answered, at most msecs milliseconds.
    // Returns whether none is left.
    bool waitForPending(int msecs);

private:
    enum class Operation
    {
        Read,
        Write,
        Delete,
    };
    struct Request
    {
        int id = 0;
        Operation operation = Operation::Read;
        QString key;
        QString secret;
    };

    int enqueue(Operation operation, const QString &key, const QString &secret);
    void startNext();
    void onJobFinished(QKeychain::Job *job);

    QString m_service;
    QList<Request> m_queue;
    QKeychain::Job *m_running = nullptr;
    Request m_current;
};
