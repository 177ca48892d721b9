#pragma once

#include <QProcess>
#include <QString>

#include <memory>

class QSqlDatabase;

// Another program at the history file: it holds the file under an exclusive transaction, with
// a row of its own written in it, until it commits. Either a process of its own (the sqlite3
// program) or a second connection of this one.
class LockingWriter final
{
public:
    enum class Kind
    {
        Process,
        Connection,
    };

    LockingWriter(const QString &path, Kind kind);
    ~LockingWriter();

    // False when the sqlite3 program is not there to be another process.
    static bool canRun(Kind kind);

    // Begins the transaction and writes its row, a lookup of `member`.
    bool lock(const QString &member);
    bool commit();
    QString errorString() const { return m_error; }

private:
    bool run(const QString &statements, const QByteArray &done);

    QString m_path;
    Kind m_kind;
    QString m_connection;
    std::unique_ptr<QProcess> m_process;
    bool m_locked = false;
    QString m_error;
};

// Makes a file one that nobody may write, root included, for as long as this lives.
class ReadOnlyFile final
{
public:
    explicit ReadOnlyFile(const QString &path);
    ~ReadOnlyFile();

    // False where the machine gave no way to make it so.
    bool isReadOnly() const;

private:
    QString m_path;
    bool m_immutable = false;
};
