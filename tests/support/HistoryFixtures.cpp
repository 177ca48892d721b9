#include "HistoryFixtures.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <unistd.h>

namespace {
QString sqliteProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

QString insertOf(const QString &member)
{
    return QStringLiteral("INSERT INTO lookups (site, member, looked_at, score) VALUES ('Ebay', "
                          "'%1', '2026-12-01T08:00:00.000Z', 77);")
        .arg(member);
}
} // namespace

LockingWriter::LockingWriter(const QString &path, Kind kind)
    : m_path(path)
    , m_kind(kind)
    , m_connection(QStringLiteral("lockingWriter"))
{
}

LockingWriter::~LockingWriter()
{
    if (m_locked)
        commit();
    if (m_process) {
        m_process->closeWriteChannel();
        m_process->waitForFinished(5000);
    }
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool LockingWriter::canRun(Kind kind)
{
    return kind == Kind::Connection || !sqliteProgram().isEmpty();
}

bool LockingWriter::run(const QString &statements, const QByteArray &done)
{
    if (m_kind == Kind::Connection) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        for (const QString &statement : statements.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!query.exec(statement)) {
                m_error = query.lastError().text();
                return false;
            }
        }
        return true;
    }
    // The program says `done` once every statement before it has run.
    m_process->write(statements.toUtf8() + "\n.print " + done + "\n");
    QByteArray said;
    while (!said.contains(done)) {
        if (!m_process->waitForReadyRead(10000)) {
            m_error = QString::fromUtf8(m_process->readAllStandardError());
            return false;
        }
        said += m_process->readAllStandardOutput();
    }
    m_error = QString::fromUtf8(m_process->readAllStandardError());
    return m_error.isEmpty();
}

bool LockingWriter::lock(const QString &member)
{
    if (m_kind == Kind::Connection) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_path);
        if (!db.open()) {
            m_error = db.lastError().text();
            return false;
        }
    } else {
        m_process = std::make_unique<QProcess>();
        m_process->start(sqliteProgram(), {m_path});
        if (!m_process->waitForStarted(10000)) {
            m_error = m_process->errorString();
            return false;
        }
    }
    m_locked = run(QStringLiteral("BEGIN EXCLUSIVE;") + insertOf(member), "locked");
    return m_locked;
}

bool LockingWriter::commit()
{
    m_locked = false;
    return run(QStringLiteral("COMMIT;"), "committed");
}

ReadOnlyFile::ReadOnlyFile(const QString &path)
    : m_path(path)
{
    if (::geteuid() != 0) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        return;
    }
    // Root writes whatever the permission bits say, but not a file marked immutable.
    m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    else
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

bool ReadOnlyFile::isReadOnly() const
{
    QFile file(m_path);
    return file.exists() && !file.open(QIODevice::ReadWrite);
}
