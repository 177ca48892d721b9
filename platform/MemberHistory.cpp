#include "MemberHistory.h"

#include "MemberFactRules.h"
#include "MemberFactTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <atomic>

namespace {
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

QVariant readValue(Kind kind, const QVariant &stored)
{
    if (stored.isNull())
        return {};
    switch (kind) {
    case Kind::Count:
        return stored.toLongLong();
    case Kind::Percent:
        return stored.toDouble();
    case Kind::Text:
        return stored.toString().isEmpty() ? QVariant() : QVariant(stored.toString());
    case Kind::Date: {
        // Rows of older releases hold the site's text: read by the same rule as the pages.
        const QString text = stored.toString();
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? QVariant(date) : MemberFactRules::dateOrText(text);
    }
    case Kind::Flag:
        return stored.toInt() != 0 ? QVariant(true) : QVariant();
    }
    return {};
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

MemberLookup lookupOf(const QSqlQuery &row)
{
    MemberLookup lookup;
    lookup.when = QDateTime::fromString(row.value(0).toString(), Qt::ISODateWithMs);
    int at = 1;
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all())
        lookup.facts.set(descriptor.fact, readValue(descriptor.kind, row.value(at++)));
    return lookup;
}

QString selectColumns()
{
    QStringList columns{QStringLiteral("looked_at")};
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all())
        columns.append(column(descriptor));
    return QStringLiteral("SELECT %1 FROM lookups ").arg(columns.join(QStringLiteral(", ")));
}
} // namespace

MemberHistory::MemberHistory(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_connection(connectionName())
{
}

MemberHistory::~MemberHistory()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool MemberHistory::ensureOpen() const
{
    // Opened on first use: a run that never looks a member up on today's pages loads no
    // database driver.
    if (m_tried)
        return m_open;
    m_tried = true;
    // A link there would have another file written, perhaps another program's database; a
    // folder or a device is no store either. Neither is touched.
    const QFileInfo place(m_path);
    if (place.isSymLink() || (place.exists() && !place.isFile())) {
        m_problem = tr("The history of lookups is not kept: %1 is not a plain file.")
                        .arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    QDir().mkpath(place.absolutePath());
    if (open() && isSound() && createTables()) {
        m_open = true;
        return true;
    }
    if (!QFileInfo::exists(m_path)) {
        m_problem = tr("The history of lookups could not be kept in %1.")
                        .arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    // Damaged or not a store at all: kept for the user under another name, never deleted.
    m_open = setAside() && open() && isSound() && createTables();
    return m_open;
}

void MemberHistory::setKeeping(bool keep)
{
    if (keep == m_keeping)
        return;
    m_keeping = keep;
    Q_EMIT keepingChanged(keep);
}

bool MemberHistory::open() const
{
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    return db.open();
}

bool MemberHistory::isSound() const
{
    QSqlQuery check(QSqlDatabase::database(m_connection, false));
    return check.exec(QStringLiteral("PRAGMA quick_check")) && check.next() &&
           check.value(0).toString() == QLatin1String("ok");
}

bool MemberHistory::createTables() const
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS lookups (id INTEGER PRIMARY KEY, "
                                   "site TEXT NOT NULL, member TEXT NOT NULL, "
                                   "looked_at TEXT NOT NULL)")) ||
        !query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS lookups_of_member ON lookups "
                                   "(site, member, looked_at)")))
        return false;
    // A store begun before a fact was read gets its column; its rows have the fact unread.
    const QSqlRecord existing = db.record(QStringLiteral("lookups"));
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all()) {
        if (existing.contains(column(descriptor)))
            continue;
        if (!query.exec(QStringLiteral("ALTER TABLE lookups ADD COLUMN %1 %2")
                            .arg(column(descriptor), columnType(descriptor.kind))))
            return false;
    }
    return true;
}

bool MemberHistory::setAside() const
{
    QSqlDatabase::database(m_connection, false).close();
    const QString aside =
        m_path + QStringLiteral(".damaged-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    if (QFile::rename(m_path, aside)) {
        m_problem = tr("The history of lookups was damaged. It was set aside as %1, and a new one "
                       "was begun.")
                        .arg(QDir::toNativeSeparators(aside));
        return true;
    }
    m_problem = tr("The history of lookups in %1 is damaged and could not be set aside; no "
                   "history is kept.")
                    .arg(QDir::toNativeSeparators(m_path));
    return false;
}

bool MemberHistory::add(const QString &siteKey, const QString &userId, const QDateTime &when,
                        const MemberFacts &facts)
{
    if (!m_keeping || !ensureOpen())
        return false;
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
        return false;
    if (update.numRowsAffected() > 0)
        return true;
    QSqlQuery insert(db);
    const QString places = QStringLiteral("?, ").repeated(columns.size() + 3).chopped(2);
    insert.prepare(QStringLiteral("INSERT INTO lookups (%1, site, member, looked_at) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")), places));
    bindFacts(insert);
    insert.addBindValue(siteKey);
    insert.addBindValue(memberKey(userId));
    insert.addBindValue(timeText(when));
    return insert.exec();
}

QList<MemberLookup> MemberHistory::lookups(const QString &siteKey, const QString &userId) const
{
    QList<MemberLookup> found;
    if (!ensureOpen())
        return found;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(selectColumns() +
                  QStringLiteral("WHERE site = ? AND member = ? ORDER BY looked_at, id"));
    query.addBindValue(siteKey);
    query.addBindValue(memberKey(userId));
    if (!query.exec())
        return found;
    while (query.next())
        found.append(lookupOf(query));
    return found;
}

std::optional<MemberLookup> MemberHistory::previous(const QString &siteKey, const QString &userId,
                                                    const QDateTime &before) const
{
    if (!ensureOpen())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(selectColumns() +
                  QStringLiteral("WHERE site = ? AND member = ? AND looked_at < ? "
                                 "ORDER BY looked_at DESC, id DESC LIMIT 1"));
    query.addBindValue(siteKey);
    query.addBindValue(memberKey(userId));
    query.addBindValue(timeText(before));
    if (!query.exec() || !query.next())
        return std::nullopt;
    return lookupOf(query);
}

bool MemberHistory::remove(const QString &siteKey, const QString &userId, const QDateTime &when)
{
    if (!ensureOpen())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(
        QStringLiteral("DELETE FROM lookups WHERE site = ? AND member = ? AND looked_at = ?"));
    query.addBindValue(siteKey);
    query.addBindValue(memberKey(userId));
    query.addBindValue(timeText(when));
    return query.exec();
}

bool MemberHistory::forget(const QString &userId)
{
    if (!ensureOpen())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("DELETE FROM lookups WHERE member = ?"));
    query.addBindValue(memberKey(userId));
    return query.exec();
}

bool MemberHistory::forgetAll()
{
    if (!ensureOpen())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(QStringLiteral("DELETE FROM lookups"));
}
