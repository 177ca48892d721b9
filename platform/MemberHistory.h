#pragma once

#include "MemberFacts.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// One lookup of a member on a site, as the store keeps it.
struct MemberLookup
{
    QDateTime when;
    MemberFacts facts;
};

// The user's past lookups, kept per member and site in a small SQLite file, one row per
// lookup with the facts as columns. A file that is damaged or not a store is set aside
// under another name and a new one begun; the store never stops the program. One store serves
// every main window of the run.
class MemberHistory final : public QObject
{
    Q_OBJECT

public:
    explicit MemberHistory(const QString &path, QObject *parent = nullptr);
    ~MemberHistory() override;

    // Whether new lookups are kept: the user may keep none. What is kept stays readable.
    bool isKeeping() const { return m_keeping; }
    void setKeeping(bool keep);

    // False when no store could be opened at all; problem() says why. The store opens on
    // its first use.
    bool isOpen() const { return ensureOpen(); }
    // What went wrong on opening, in words for the user: a file set aside, or none could
    // be opened. Empty when all went well.
    QString problem() const
    {
        ensureOpen();
        return m_problem;
    }

    // A lookup of the member; the one of the same site and time is given the facts instead,
    // as its further pages come in. False, and nothing written, while not keeping.
    bool add(const QString &siteKey, const QString &userId, const QDateTime &when,
             const MemberFacts &facts);
    // Oldest first. User IDs are the same whatever their case.
    QList<MemberLookup> lookups(const QString &siteKey, const QString &userId) const;
    // The last lookup before `before`, if any.
    std::optional<MemberLookup> previous(const QString &siteKey, const QString &userId,
                                         const QDateTime &before) const;
    // The one lookup of the member on the site at that time, as add() wrote it.
    bool remove(const QString &siteKey, const QString &userId, const QDateTime &when);
    // Every lookup of the member, on every site.
    bool forget(const QString &userId);
    bool forgetAll();

Q_SIGNALS:
    void keepingChanged(bool keep);

private:
    bool ensureOpen() const;
    bool open() const;
    bool isSound() const;
    bool createTables() const;
    // Renames the file aside; false when it could not.
    bool setAside() const;

    QString m_path;
    QString m_connection;
    // Opening happens on first use, from any call.
    mutable bool m_tried = false;
    mutable bool m_open = false;
    mutable QString m_problem;
    bool m_keeping = true;
};
