#include "FakeSecretStore.h"

#include <QMetaObject>

int FakeSecretStore::readSecret(const QString &key)
{
    return answer({QStringLiteral("read"), key, {}});
}

int FakeSecretStore::writeSecret(const QString &key, const QString &secret)
{
    return answer({QStringLiteral("write"), key, secret});
}

int FakeSecretStore::deleteSecret(const QString &key)
{
    return answer({QStringLiteral("delete"), key, {}});
}

void FakeSecretStore::release()
{
    m_holding = false;
    const QList<Answer> held = m_held;
    m_held.clear();
    for (const Answer &answer : held)
        post(answer);
}

int FakeSecretStore::answer(const Call &call)
{
    m_calls.append(call);
    Answer result;
    result.request = nextRequest();
    if (m_failure != Status::Ok) {
        result.status = m_failure;
    } else if (call.operation == QLatin1String("read")) {
        result.status = secrets.contains(call.key) ? Status::Ok : Status::NotFound;
        result.secret = secrets.value(call.key);
    } else if (call.operation == QLatin1String("write")) {
        secrets.insert(call.key, call.secret);
    } else {
        secrets.remove(call.key);
    }
    if (m_holding)
        m_held.append(result);
    else
        post(result);
    return result.request;
}

void FakeSecretStore::post(const Answer &answer)
{
    QMetaObject::invokeMethod(
        this, [this, answer] { Q_EMIT finished(answer.request, answer.status, answer.secret); },
        Qt::QueuedConnection);
}

// Compiled here rather than with the other fakes, so tests that never use this fake need not
// link the secret store.
#include "moc_FakeSecretStore.cpp"
