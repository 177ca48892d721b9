#pragma once

#include <QCoreApplication>
#include <QString>

// Starts the updater program from the main program's folder. A missing or unstartable
// updater is reported, never fatal: the caller stays running and shows the error.
class UpdaterLauncher final
{
    Q_DECLARE_TR_FUNCTIONS(UpdaterLauncher)

public:
    explicit UpdaterLauncher(const QString &programFolder);

    // "Renewel", with the platform's program suffix.
    static QString updaterFileName();
    QString updaterPath() const;

    // Starts the updater detached, with no arguments, working in the program folder.
    bool start();
    QString errorString() const { return m_error; }

private:
    QString m_programFolder;
    QString m_error;
};
