#pragma once

#include "SecretStore.h"

#include <QList>
#include <QMap>
#include <QString>

// A SecretStore in memory. Answers go out queued, in order, like the real one's; a test can
// hold them back, or make every request answer with one failure.
class FakeSecretStore final : public SecretStore
{
    Q_OBJECT

public:
    struct Call
    {
        QString operation; // "read", "write" or "delete"
        QString key;
        QString secret;
    };

    using SecretStore::SecretStore;

    int readSecret(const QString &key) override;
    int writeSecret(const QString &key, const QString &secret) override;
    int deleteSecret(const QString &key) override;

    // Every later request fails with status (Ok again for normal answers).
    void setFailure(Status status) { m_failure = status; }
    // Held answers wait for release().
    void setHolding(bool holding) { m_holding = holding; }
    void release();

    QMap<QString, QString> secrets;
    const QList<Call> &calls() const { return m_calls; }

private:
    struct Answer
    {
        int request = 0;
        Status status = Status::Ok;
        QString secret;
    };

    int answer(const Call &call);
    void post(const Answer &answer);

    Status m_failure = Status::Ok;
    bool m_holding = false;
    QList<Answer> m_held;
    QList<Call> m_calls;
};
