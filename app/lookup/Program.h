#pragma once

#include <memory>
#include <QList>
#include <QObject>
#include <QPointer>

#include "MainServices.h"

class MainWindow;
class SecretStore;
class SettingsStore;
class Shell;
struct SharedFavorites;

// The program's entry: makes the platform pieces, creates the main window and ends the
// program when any main window closes.
class Program final : public QObject
{
    Q_OBJECT

public:
    Program();
    ~Program() override;

    // Process-wide choices that must be made before the QApplication exists.
    static void prepareProcess();
    // The names under which the settings and data folders are kept; after the QApplication.
    static void nameApplication();

    void start();
    MainWindow *openMainWindow();

    // The real web engine and HTTP client over the given stores and program folder.
    static MainServices desktopServices(SettingsStore *settings, Shell *shell, SecretStore *secrets,
                                        const QString &programFolder);

private:
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Shell> m_shell;
    // One store for the whole run: it finishes pending saves when it goes.
    std::unique_ptr<SecretStore> m_secrets;
    QList<QPointer<MainWindow>> m_windows;
    // Every main window of the run shows and saves this one list.
    std::shared_ptr<SharedFavorites> m_favorites;
};
