#pragma once

#include "MemberHistory.h"

#include <QObject>
#include <QSqlError>
#include <QString>

#include <optional>

// The SQLite file of MemberHistory, on the one thread that owns its connection: any call may
// wait for the file, so none is made on the thread of the windows. A file that another program
// holds is waited for a moment and then left alone for that call; only a file SQLite finds
// damaged or not a database is set aside.
class MemberHistoryStore final : public QObject
{
    Q_OBJECT

public:
    explicit MemberHistoryStore(const QString &path);
    ~MemberHistoryStore() override;

    // As MemberHistory's, answered at once.
    MemberHistory::Written add(const QString &siteKey, const QString &userId, const QDateTime &when,
                               const MemberFacts &facts);
    MemberLookups lookups(const QString &siteKey, const QString &userId, int newest);
    std::optional<MemberLookup> previous(const QString &siteKey, const QString &userId,
                                         const QDateTime &before);
    MemberHistory::Written remove(const QString &siteKey, const QString &userId,
                                  const QDateTime &when);
    MemberHistory::Written forget(const QString &userId);
    MemberHistory::Written forgetAll();

private:
    // How the file answered.
    enum class Answer
    {
        Done,
        // Another connection holds the file: it may be free at the next call.
        Busy,
        Damaged,
        ReadOnly,
        Failed,
    };
    enum class Use
    {
        Read,
        Write,
    };

    // False, with the problem to tell, while no store can be used.
    bool ensureOpen(Use use, QString *problem);
    Answer openAndCheck(QSqlError *error);
    bool createTables(QSqlError *error);
    // Renames the file aside; false, with the problem, when it could not.
    bool setAside(QString *problem);
    void close();
    static Answer answerOf(const QSqlError &error);
    QString problemOf(Answer answer, const QSqlError &error, Use use) const;
    // The answer to a change that was made, with news of the store not yet told.
    MemberHistory::Written done();
    // A statement failed: a damaged file is closed, to be checked again at the next call.
    MemberHistory::Written failed(const QSqlError &error);

    QString m_path;
    QString m_connection;
    bool m_open = false;
    // A file set aside, until an answer tells it.
    QString m_news;
};
