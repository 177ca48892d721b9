#include "MemberHistoryStore.h"

#include "MemberFactTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {
// Another program's transaction of a moment is waited for; one that holds the file longer
// costs this call its row, not the file.
constexpr int busyTimeoutMs = 1000;

// SQLite's primary result codes.
constexpr int sqliteBusy = 5;
constexpr int sqliteLocked = 6;
constexpr int sqliteReadOnly = 8;
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

QString connectionName()
{
    static std::atomic<int> next{0};
    return QStringLiteral("memberHistory-%1").arg(next++);
}

// IDs are the same whatever their case.
QString memberKey(const QString &userId)
{
    return userId.trimmed().toLower();
}

// Sorts as it reads.
QString timeText(const QDateTime &when)
{
    return when.toUTC().toString(Qt::ISODateWithMs);
}

using MemberFactTable::Kind;

// The store's value of a fact: NULL when not read; a flag is 0 or 1.
QVariant storedValue(const MemberFactTable::Descriptor &descriptor, const MemberFacts &facts)
{
    if (descriptor.kind == Kind::Flag)
        return facts.flag(descriptor.fact) ? 1 : 0;
    const QVariant value = facts.value(descriptor.fact);
    // A date as yyyy-MM-dd, a date not read as the page wrote it.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value;
}

// What another program, or damage, left in a column reads as not read unless it is sane.
QVariant readValue(const MemberFactTable::Descriptor &descriptor, const QVariant &stored)
{
    if (stored.isNull())
        return {};
    if (descriptor.kind == Kind::Flag)
        return stored.typeId() == QMetaType::LongLong && stored.toLongLong() != 0 ? QVariant(true)
                                                                                  : QVariant();
    return MemberFactTable::saneValue(descriptor, stored);
}

QString columnType(Kind kind)
{
    switch (kind) {
    case Kind::Count:
        return QStringLiteral("INTEGER");
    case Kind::Percent:
        return QStringLiteral("REAL");
    case Kind::Text:
    case Kind::Date:
        return QStringLiteral("TEXT");
    case Kind::Flag:
        break;
    }
    return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
}

QString column(const MemberFactTable::Descriptor &descriptor)
{
    return QString::fromLatin1(descriptor.column);
}

// A row without a time of its own is no lookup.
std::optional<MemberLookup> lookupOf(const QSqlQuery &row)
{
    MemberLookup lookup;
    lookup.when = QDateTime::fromString(row.value(0).toString(), Qt::ISODateWithMs);
    if (!lookup.when.isValid())
        return std::nullopt;
    int at = 1;
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all())
        lookup.facts.set(descriptor.fact, readValue(descriptor, row.value(at++)));
    return lookup;
}

QString selectColumns()
{
    QStringList columns{QStringLiteral("looked_at")};
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all())
        columns.append(column(descriptor));
    return QStringLiteral("SELECT %1 FROM lookups ").arg(columns.join(QStringLiteral(", ")));
}

QString reasonOf(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}
} // namespace

MemberHistoryStore::MemberHistoryStore(const QString &path)
    : m_path(path)
    , m_connection(connectionName())
{
}

MemberHistoryStore::~MemberHistoryStore()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool MemberHistoryStore::ensureOpen(Use use, QString *problem)
{
    // Opened on first use: a run that never looks a member up on today's pages loads no
    // database driver.
    if (m_open)
        return true;
    // A link there would have another file written, perhaps another program's database; a
    // folder or a device is no store either. Neither is touched.
    const QFileInfo place(m_path);
    if (place.isSymLink() || (place.exists() && !place.isFile())) {
        *problem = tr("The history of lookups is not kept: %1 is not a plain file.")
                       .arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    QDir().mkpath(place.absolutePath());
    QSqlError error;
    Answer opened = openAndCheck(&error);
    if (opened == Answer::Damaged) {
        // Damaged or not a store at all: kept for the user under another name, never deleted.
        if (!setAside(problem))
            return false;
        opened = openAndCheck(&error);
    }
    if (opened == Answer::Done) {
        m_open = true;
        return true;
    }
    if (opened == Answer::Busy || opened == Answer::ReadOnly) {
        *problem = problemOf(opened, error, use);
    } else {
        const QString reason = reasonOf(error);
        *problem = reason.isEmpty() ? tr("The history of lookups could not be kept in %1.")
                                          .arg(QDir::toNativeSeparators(m_path))
                                    : tr("The history of lookups could not be kept in %1: %2.")
                                          .arg(QDir::toNativeSeparators(m_path), reason);
    }
    return false;
}

MemberHistoryStore::Answer MemberHistoryStore::openAndCheck(QSqlError *error)
{
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open()) {
        *error = db.lastError();
        const Answer answer = answerOf(*error);
        return answer == Answer::Damaged || answer == Answer::Busy ? answer : Answer::Failed;
    }
    Answer answer = Answer::Done;
    {
        QSqlQuery check(db);
        if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()) {
            *error = check.lastError();
            // No answer at all from a check that went through is no sound store either.
            answer = error->type() == QSqlError::NoError ? Answer::Damaged : answerOf(*error);
        } else if (check.value(0).toString() != QLatin1String("ok")) {
            answer = Answer::Damaged;
        }
    }
    if (answer == Answer::Done && !createTables(error))
        answer = answerOf(*error);
    if (answer != Answer::Done)
        close();
    return answer;
}

bool MemberHistoryStore::createTables(QSqlError *error)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    const auto run = [&](const QString &statement) {
        if (query.exec(statement))
            return true;
        *error = query.lastError();
        return false;
    };
    if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS lookups (id INTEGER PRIMARY KEY, "
                            "site TEXT NOT NULL, member TEXT NOT NULL, "
                            "looked_at TEXT NOT NULL)")) ||
        !run(QStringLiteral("CREATE INDEX IF NOT EXISTS lookups_of_member ON lookups "
                            "(site, member, looked_at)")))
        return false;
    // A store begun before a fact was read gets its column; its rows have the fact unread.
    const QSqlRecord existing = db.record(QStringLiteral("lookups"));
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all()) {
        if (existing.contains(column(descriptor)))
            continue;
        if (!run(QStringLiteral("ALTER TABLE lookups ADD COLUMN %1 %2")
                     .arg(column(descriptor), columnType(descriptor.kind))))
            return false;
    }
    return true;
}

bool MemberHistoryStore::setAside(QString *problem)
{
    close();
    const QString aside =
        m_path + QStringLiteral(".damaged-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    if (QFile::rename(m_path, aside)) {
        m_news = tr("The history of lookups was damaged. It was set aside as %1, and a new one "
                    "was begun.")
                     .arg(QDir::toNativeSeparators(aside));
        return true;
    }
    *problem = tr("The history of lookups in %1 is damaged and could not be set aside; no "
                  "history is kept.")
                   .arg(QDir::toNativeSeparators(m_path));
    return false;
}

void MemberHistoryStore::close()
{
    QSqlDatabase::database(m_connection, false).close();
    m_open = false;
}

MemberHistoryStore::Answer MemberHistoryStore::answerOf(const QSqlError &error)
{
    // Extended codes carry the primary one in their low byte.
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case sqliteBusy:
    case sqliteLocked:
        return Answer::Busy;
    case sqliteReadOnly:
        return Answer::ReadOnly;
    case sqliteCorrupt:
    case sqliteNotADatabase:
        return Answer::Damaged;
    default:
        return Answer::Failed;
    }
}

QString MemberHistoryStore::problemOf(Answer answer, const QSqlError &error, Use use) const
{
    const QString path = QDir::toNativeSeparators(m_path);
    switch (answer) {
    case Answer::Done:
        return {};
    case Answer::Busy:
        return use == Use::Write
                   ? tr("The history of lookups in %1 is in use by another program and could not "
                        "be written just now. It is tried again with the next page read.")
                         .arg(path)
                   : tr("The history of lookups in %1 is in use by another program and could not "
                        "be read just now. Try again in a moment.")
                         .arg(path);
    case Answer::ReadOnly:
        return tr("The history of lookups in %1 is read-only: no lookup is kept.").arg(path);
    case Answer::Damaged:
    case Answer::Failed:
        break;
    }
    return use == Use::Write ? tr("The history of lookups in %1 could not be written: %2.")
                                   .arg(path, reasonOf(error))
                             : tr("The history of lookups in %1 could not be read: %2.")
                                   .arg(path, reasonOf(error));
}

MemberHistory::Written MemberHistoryStore::done()
{
    return {true, std::exchange(m_news, QString())};
}

MemberHistory::Written MemberHistoryStore::failed(const QSqlError &error)
{
    const Answer answer = answerOf(error);
    if (answer == Answer::Damaged)
        close();
    return {false, problemOf(answer, error, Use::Write)};
}

MemberHistory::Written MemberHistoryStore::add(const QString &siteKey, const QString &userId,
                                               const QDateTime &when, const MemberFacts &facts)
{
    QString problem;
    if (!ensureOpen(Use::Write, &problem))
        return {false, problem};
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QStringList columns;
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all())
        columns.append(column(descriptor));
    const auto bindFacts = [&facts](QSqlQuery &query) {
        for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all())
            query.addBindValue(storedValue(descriptor, facts));
    };
    // A lookup's pages bring their facts one by one: a later page's facts complete its row.
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE lookups SET %1 = ? WHERE site = ? AND member = ? AND "
                                  "looked_at = ?")
                       .arg(columns.join(QStringLiteral(" = ?, "))));
    bindFacts(update);
    update.addBindValue(siteKey);
    update.addBindValue(memberKey(userId));
    update.addBindValue(timeText(when));
    if (!update.exec())
        return failed(update.lastError());
    if (update.numRowsAffected() > 0)
        return done();
    QSqlQuery insert(db);
    const QString places = QStringLiteral("?, ").repeated(columns.size() + 3).chopped(2);
    insert.prepare(QStringLiteral("INSERT INTO lookups (%1, site, member, looked_at) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")), places));
    bindFacts(insert);
    insert.addBindValue(siteKey);
    insert.addBindValue(memberKey(userId));
    insert.addBindValue(timeText(when));
    return insert.exec() ? done() : failed(insert.lastError());
}

MemberLookups MemberHistoryStore::lookups(const QString &siteKey, const QString &userId, int newest)
{
    MemberLookups found;
    if (!ensureOpen(Use::Read, &found.problem))
        return found;
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const auto failedRead = [this, &found](const QSqlError &error) {
        const Answer answer = answerOf(error);
        if (answer == Answer::Damaged)
            close();
        found = MemberLookups();
        found.problem = problemOf(answer, error, Use::Read);
        return found;
    };
    QSqlQuery all(db);
    all.prepare(QStringLiteral("SELECT COUNT(*), MIN(looked_at) FROM lookups WHERE site = ? AND "
                               "member = ?"));
    all.addBindValue(siteKey);
    all.addBindValue(memberKey(userId));
    if (!all.exec() || !all.next())
        return failedRead(all.lastError());
    found.total = all.value(0).toLongLong();
    found.first = QDateTime::fromString(all.value(1).toString(), Qt::ISODateWithMs);

    // Only as many as are asked for, however many the file holds.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(selectColumns() + QStringLiteral("WHERE site = ? AND member = ? "
                                                   "ORDER BY looked_at DESC, id DESC LIMIT ?"));
    query.addBindValue(siteKey);
    query.addBindValue(memberKey(userId));
    query.addBindValue(std::max(newest, 0));
    if (!query.exec())
        return failedRead(query.lastError());
    while (query.next()) {
        if (const std::optional<MemberLookup> lookup = lookupOf(query))
            found.newest.append(*lookup);
    }
    if (query.lastError().type() != QSqlError::NoError)
        return failedRead(query.lastError());
    std::reverse(found.newest.begin(), found.newest.end());
    return found;
}

std::optional<MemberLookup>
MemberHistoryStore::previous(const QString &siteKey, const QString &userId, const QDateTime &before)
{
    QString problem;
    if (!ensureOpen(Use::Read, &problem))
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(selectColumns() +
                  QStringLiteral("WHERE site = ? AND member = ? AND looked_at < ? "
                                 "ORDER BY looked_at DESC, id DESC LIMIT 1"));
    query.addBindValue(siteKey);
    query.addBindValue(memberKey(userId));
    query.addBindValue(timeText(before));
    if (!query.exec() || !query.next()) {
        if (answerOf(query.lastError()) == Answer::Damaged)
            close();
        return std::nullopt;
    }
    return lookupOf(query);
}

MemberHistory::Written MemberHistoryStore::remove(const QString &siteKey, const QString &userId,
                                                  const QDateTime &when)
{
    QString problem;
    if (!ensureOpen(Use::Write, &problem))
        return {false, problem};
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(
        QStringLiteral("DELETE FROM lookups WHERE site = ? AND member = ? AND looked_at = ?"));
    query.addBindValue(siteKey);
    query.addBindValue(memberKey(userId));
    query.addBindValue(timeText(when));
    return query.exec() ? done() : failed(query.lastError());
}

MemberHistory::Written MemberHistoryStore::forget(const QString &userId)
{
    QString problem;
    if (!ensureOpen(Use::Write, &problem))
        return {false, problem};
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("DELETE FROM lookups WHERE member = ?"));
    query.addBindValue(memberKey(userId));
    return query.exec() ? done() : failed(query.lastError());
}

MemberHistory::Written MemberHistoryStore::forgetAll()
{
    QString problem;
    if (!ensureOpen(Use::Write, &problem))
        return {false, problem};
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(QStringLiteral("DELETE FROM lookups")) ? done() : failed(query.lastError());
}
