#include "MemberHistory.h"

#include "MemberHistoryStore.h"

#include <QPromise>

#include <memory>

MemberHistory::MemberHistory(const QString &path, QObject *parent)
    : QObject(parent)
    , m_store(new MemberHistoryStore(path))
{
    m_thread.setObjectName(QStringLiteral("MemberHistory"));
    m_store->moveToThread(&m_thread);
    m_thread.start();
}

MemberHistory::~MemberHistory()
{
    // After whatever was asked before: no change given to the store is dropped.
    QMetaObject::invokeMethod(
        m_store,
        [store = m_store] {
            delete store;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
}

template <typename T, typename Work> QFuture<T> MemberHistory::ask(Work work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> answer = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        m_store,
        [store = m_store, promise, work = std::move(work)] {
            promise->addResult(work(*store));
            promise->finish();
        },
        Qt::QueuedConnection);
    return answer;
}

void MemberHistory::setKeeping(bool keep)
{
    if (keep == m_keeping)
        return;
    m_keeping = keep;
    Q_EMIT keepingChanged(keep);
}

QFuture<MemberHistory::Written> MemberHistory::add(const QString &siteKey, const QString &userId,
                                                   const QDateTime &when, const MemberFacts &facts)
{
    if (!m_keeping)
        return QtFuture::makeReadyFuture(Written{});
    return ask<Written>(
        [=](MemberHistoryStore &store) { return store.add(siteKey, userId, when, facts); });
}

QFuture<MemberLookups> MemberHistory::lookups(const QString &siteKey, const QString &userId,
                                              int newest)
{
    return ask<MemberLookups>(
        [=](MemberHistoryStore &store) { return store.lookups(siteKey, userId, newest); });
}

QFuture<std::optional<MemberLookup>>
MemberHistory::previous(const QString &siteKey, const QString &userId, const QDateTime &before)
{
    return ask<std::optional<MemberLookup>>(
        [=](MemberHistoryStore &store) { return store.previous(siteKey, userId, before); });
}

QFuture<MemberHistory::Written> MemberHistory::remove(const QString &siteKey, const QString &userId,
                                                      const QDateTime &when)
{
    return ask<Written>(
        [=](MemberHistoryStore &store) { return store.remove(siteKey, userId, when); });
}

QFuture<MemberHistory::Written> MemberHistory::forget(const QString &userId)
{
    return ask<Written>([=](MemberHistoryStore &store) { return store.forget(userId); });
}

QFuture<MemberHistory::Written> MemberHistory::forgetAll()
{
    return ask<Written>([](MemberHistoryStore &store) { return store.forgetAll(); });
}
