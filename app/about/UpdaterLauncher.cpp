#include "UpdaterLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

UpdaterLauncher::UpdaterLauncher(const QString &programFolder)
    : m_programFolder(programFolder)
{
}

QString UpdaterLauncher::updaterFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Renewel.exe");
#else
    return QStringLiteral("Renewel");
#endif
}

QString UpdaterLauncher::updaterPath() const
{
    return QDir(m_programFolder).absoluteFilePath(updaterFileName());
}

bool UpdaterLauncher::start()
{
    m_error.clear();
    const QFileInfo updater(updaterPath());
    const QString shownPath = QDir::toNativeSeparators(updater.absoluteFilePath());
    if (!updater.exists()) {
        m_error = tr("The updater could not be started: %1 was not found.").arg(shownPath);
        return false;
    }
    if (!updater.isFile() || !updater.isExecutable()) {
        m_error = tr("The updater could not be started: %1 is not a program that can be run.")
                      .arg(shownPath);
        return false;
    }
    if (!QProcess::startDetached(updater.absoluteFilePath(), {}, updater.absolutePath())) {
        m_error = tr("The updater could not be started: %1 did not run.").arg(shownPath);
        return false;
    }
    return true;
}
