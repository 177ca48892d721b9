#include "SecretStore.h"

#include "KeychainStatus.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <qt6keychain/keychain.h>
#include <QTimer>

namespace {

// How long the end of the program waits for secrets still on their way to the service.
constexpr int PendingAtExitMs = 5000;

} // namespace

SecretStore::~SecretStore() = default;

int SecretStore::nextRequest()
{
    return ++m_lastRequest;
}

KeychainSecretStore::KeychainSecretStore(const QString &service, QObject *parent)
    : SecretStore(parent)
    , m_service(service)
{
}

KeychainSecretStore::~KeychainSecretStore()
{
    if (QCoreApplication::instance())
        waitForPending(PendingAtExitMs);
    m_queue.clear();
}

int KeychainSecretStore::readSecret(const QString &key)
{
    return enqueue(Operation::Read, key, {});
}

int KeychainSecretStore::writeSecret(const QString &key, const QString &secret)
{
    return enqueue(Operation::Write, key, secret);
}

int KeychainSecretStore::deleteSecret(const QString &key)
{
    return enqueue(Operation::Delete, key, {});
}

bool KeychainSecretStore::waitForPending(int msecs)
{
    if (!m_running && m_queue.isEmpty())
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &SecretStore::finished, &loop, [this, &loop] {
        if (!m_running && m_queue.isEmpty())
            loop.quit();
    });
    limit.start(msecs);
    loop.exec();
    return !m_running && m_queue.isEmpty();
}

int KeychainSecretStore::enqueue(Operation operation, const QString &key, const QString &secret)
{
    Request request;
    request.id = nextRequest();
    request.operation = operation;
    request.key = key;
    request.secret = secret;
    m_queue.append(request);
    // Always answer from the event loop, never inside the caller's own call.
    if (!m_running)
        QTimer::singleShot(0, this, &KeychainSecretStore::startNext);
    return request.id;
}

void KeychainSecretStore::startNext()
{
    if (m_running || m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();

    QKeychain::Job *job = nullptr;
    switch (m_current.operation) {
    case Operation::Read:
        job = new QKeychain::ReadPasswordJob(m_service, this);
        break;
    case Operation::Write: {
        auto *write = new QKeychain::WritePasswordJob(m_service, this);
        write->setTextData(m_current.secret);
        job = write;
        break;
    }
    case Operation::Delete:
        job = new QKeychain::DeletePasswordJob(m_service, this);
        break;
    }
    // The secret now lives in the job only.
    m_current.secret.clear();
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(m_current.key);
    m_running = job;
    connect(job, &QKeychain::Job::finished, this, &KeychainSecretStore::onJobFinished);
    job->start();
}

void KeychainSecretStore::onJobFinished(QKeychain::Job *job)
{
    if (job != m_running)
        return;
    m_running = nullptr;
    const Request done = m_current;
    m_current = Request();

    const Status status =
        KeychainStatus::of(job->error(), job->errorString(), done.operation == Operation::Delete);
    QString secret;
    if (status == Status::Ok && done.operation == Operation::Read)
        secret = static_cast<QKeychain::ReadPasswordJob *>(job)->textData();
    job->deleteLater();

    startNext();
    Q_EMIT finished(done.id, status, secret);
}
