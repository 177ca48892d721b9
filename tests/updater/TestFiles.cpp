/*
 * Makes, reads and signs the files that the tests work with. Contents come from a repeatable
 * generator, so expected bytes can be computed again instead of stored, and signatures come from
 * the minisign tool run as a child process. Nothing here stops a test by itself: failures come
 * back as return values.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

// The state wraps modulo 2^32 and mixes in the index, and its top byte becomes the output, so the
// same size and seed give the same bytes.
QByteArray TestFiles::pattern(int size, int seed)
{
    QByteArray data(size, '\0');
    quint32 state = 2166136261u ^ quint32(seed);
    for (int i = 0; i < size; ++i) {
        state = state * 16777619u + quint32(i);
        data[i] = char(state >> 24);
    }
    return data;
}

bool TestFiles::write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A file that can't be opened gives the same result as an empty one.
QByteArray TestFiles::Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestFiles::Animation()
{
    return QDir(qEnvironmentVariable("LOOKWELL_BIN_DIR")).filePath(QStringLiteral("DOWNLD2.AVI"));
}

QString TestFiles::KeyFile(const QString &name)
{
    return QDir(QStringLiteral(RENEWEL_TEST_KEYS_DIR)).filePath(name);
}

QString TestFiles::PublicKeyText(const QString &name)
{
    return QString::fromLatin1(Read(KeyFile(name + QLatin1String(".pub"))));
}

bool TestFiles::Sign(const QString &file, const QString &keyName, bool legacy, QString *error,
                     const QString &trustedComment)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("minisign"));
    if (tool.isEmpty()) {
        *error = QStringLiteral("minisign is not installed (scripts/install-deps.sh)");
        return false;
    }
    QStringList arguments = {QStringLiteral("-S"), QStringLiteral("-s"),
                             KeyFile(keyName + QLatin1String(".key")), QStringLiteral("-m"), file};
    if (legacy)
        arguments.append(QStringLiteral("-l"));
    if (!trustedComment.isEmpty())
        arguments << QStringLiteral("-t") << trustedComment;
    QProcess process;
    process.start(tool, arguments);
    // Ends standard input, so a prompt from the tool meets end of file instead of waiting for the
    // 30-second limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        *error = QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}
