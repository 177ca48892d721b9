#include "MemberHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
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

template <typename T> QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

std::optional<qint64> countOf(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

MemberLookup lookupOf(const QSqlQuery &row)
{
    MemberLookup lookup;
    lookup.when = QDateTime::fromString(row.value(0).toString(), Qt::ISODateWithMs);
    MemberFacts &f = lookup.facts;
    f.feedbackScore = countOf(row.value(1));
    if (!row.value(2).isNull())
        f.positivePercent = row.value(2).toDouble();
    f.negativesLastMonth = countOf(row.value(3));
    f.negativesLast12Months = countOf(row.value(4));
    f.memberSince = row.value(5).toString();
    f.country = row.value(6).toString();
    f.itemsForSale = countOf(row.value(7));
    f.topRatedSeller = row.value(8).toInt() != 0;
    return lookup;
}

const char selectColumns[] = "SELECT looked_at, score, positive, negatives_1m, negatives_12m, "
                             "member_since, country, items, top_rated FROM lookups ";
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
    QDir().mkpath(QFileInfo(m_path).absolutePath());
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
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return query.exec(QStringLiteral(
               "CREATE TABLE IF NOT EXISTS lookups (id INTEGER PRIMARY KEY, site TEXT NOT NULL, "
               "member TEXT NOT NULL, looked_at TEXT NOT NULL, score INTEGER, positive REAL, "
               "negatives_1m INTEGER, negatives_12m INTEGER, member_since TEXT, country TEXT, "
               "items INTEGER, top_rated INTEGER NOT NULL DEFAULT 0)")) &&
           query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS lookups_of_member ON lookups "
                                     "(site, member, looked_at)"));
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
    const auto bindFacts = [&facts](QSqlQuery &query) {
        query.addBindValue(orNull(facts.feedbackScore));
        query.addBindValue(orNull(facts.positivePercent));
        query.addBindValue(orNull(facts.negativesLastMonth));
        query.addBindValue(orNull(facts.negativesLast12Months));
        query.addBindValue(orNull(facts.memberSince));
        query.addBindValue(orNull(facts.country));
        query.addBindValue(orNull(facts.itemsForSale));
        query.addBindValue(facts.topRatedSeller ? 1 : 0);
    };
    // A lookup's pages bring their facts one by one: a later page's facts complete its row.
    QSqlQuery update(db);
    update.prepare(QStringLiteral(
        "UPDATE lookups SET score = ?, positive = ?, negatives_1m = ?, negatives_12m = ?, "
        "member_since = ?, country = ?, items = ?, top_rated = ? "
        "WHERE site = ? AND member = ? AND looked_at = ?"));
    bindFacts(update);
    update.addBindValue(siteKey);
    update.addBindValue(memberKey(userId));
    update.addBindValue(timeText(when));
    if (!update.exec())
        return false;
    if (update.numRowsAffected() > 0)
        return true;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO lookups (score, positive, negatives_1m, negatives_12m, member_since, "
        "country, items, top_rated, site, member, looked_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?)"));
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
    query.prepare(QLatin1String(selectColumns) +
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
    query.prepare(QLatin1String(selectColumns) +
                  QStringLiteral("WHERE site = ? AND member = ? AND looked_at < ? "
                                 "ORDER BY looked_at DESC, id DESC LIMIT 1"));
    query.addBindValue(siteKey);
    query.addBindValue(memberKey(userId));
    query.addBindValue(timeText(before));
    if (!query.exec() || !query.next())
        return std::nullopt;
    return lookupOf(query);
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
