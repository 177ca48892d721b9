#pragma once

#include "MemberFacts.h"

#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <optional>
#include <utility>

class MemberHistoryStore;

// One lookup of a member on a site, as the store keeps it.
struct MemberLookup
{
    QDateTime when;
    MemberFacts facts;
};

// The lookups of a member on a site, as many of the newest as were asked for.
struct MemberLookups
{
    // Oldest first.
    QList<MemberLookup> newest;
    // All of the member's lookups on the site, and when the first of them was.
    qsizetype total = 0;
    QDateTime first;
    // Why the store could not be read; empty when it was.
    QString problem;
};

// The user's past lookups, kept per member and site in a small SQLite file, one row per
// lookup with the facts as columns. The file is opened, checked and written on a thread of its
// own: a window never waits for it. Each call is answered in the order of the calls, so a read
// sees every change asked before it. A file another program holds is waited for a moment, then
// left as it is for that call; a file SQLite finds damaged or not a store is set aside under
// another name and a new one begun. One store serves every main window of the run.
class MemberHistory final : public QObject
{
    Q_OBJECT

public:
    // The answer to a change.
    struct Written
    {
        bool done = false;
        // Why it was not done, or news of the store the user has not been told (a file set
        // aside); empty when there is nothing to tell.
        QString problem;
    };

    explicit MemberHistory(const QString &path, QObject *parent = nullptr);
    // Waits until every change asked for has been tried.
    ~MemberHistory() override;

    // Whether new lookups are kept: the user may keep none. What is kept stays readable.
    bool isKeeping() const { return m_keeping; }
    void setKeeping(bool keep);

    // A lookup of the member; the one of the same site and time is given the facts instead,
    // as its further pages come in. Not done, and nothing written, while not keeping. The file
    // opens on the first call of any kind.
    QFuture<Written> add(const QString &siteKey, const QString &userId, const QDateTime &when,
                         const MemberFacts &facts);
    // The newest lookups; user IDs are the same whatever their case.
    QFuture<MemberLookups> lookups(const QString &siteKey, const QString &userId, int newest);
    // The last lookup before `before`, if any could be read.
    QFuture<std::optional<MemberLookup>> previous(const QString &siteKey, const QString &userId,
                                                  const QDateTime &before);
    // The one lookup of the member on the site at that time, as add() wrote it.
    QFuture<Written> remove(const QString &siteKey, const QString &userId, const QDateTime &when);
    // Every lookup of the member, on every site.
    QFuture<Written> forget(const QString &userId);
    QFuture<Written> forgetAll();

Q_SIGNALS:
    void keepingChanged(bool keep);

private:
    template <typename T, typename Work> QFuture<T> ask(Work work);

    QThread m_thread;
    MemberHistoryStore *m_store;
    bool m_keeping = true;
};

// Gives `answer` the future's result on the thread of `context` once it is there; never once
// `context` is gone.
template <typename T, typename Answer>
void whenAnswered(const QFuture<T> &future, QObject *context, Answer answer)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, answer = std::move(answer)]() mutable {
                         watcher->deleteLater();
                         if (watcher->future().resultCount() > 0)
                             answer(watcher->result());
                     });
    watcher->setFuture(future);
}
