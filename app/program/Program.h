#pragma once

#include <memory>
#include <QList>
#include <QObject>
#include <QPointer>

#include "MainServices.h"

class CheckedUserIds;
class MainWindow;
class MemberHistory;
class SecretStore;
class SettingsStore;
class Shell;
class SingleInstance;
struct SharedFavorites;

// The program's entry: makes the platform pieces, creates the main window, opens one more for
// each later start of the program, and ends the program when any main window closes.
class Program final : public QObject
{
    Q_OBJECT

public:
    // The program in the folder it was started from.
    Program();
    // The program in another folder: its favorites file and the name later starts find it by.
    explicit Program(const QString &programFolder);
    ~Program() override;

    // Process-wide choices that must be made before the QApplication exists.
    static void prepareProcess();
    // The names under which the settings and data folders are kept; after the QApplication.
    static void nameApplication();

    // Opens the first main window, unless the program already runs for this user and folder:
    // then that one opens a main window instead, and false says that nothing is left to run.
    bool start();
    // A further main window on the run's favorites, as File > New opens it; without start()
    // it opens windows without taking later starts.
    MainWindow *openMainWindow();

    // The real web engine and HTTP client over the given stores and program folder.
    static MainServices desktopServices(SettingsStore *settings, Shell *shell, SecretStore *secrets,
                                        const QString &programFolder);

private:
    void saveFavorites();
    int openWindowCount() const;
    MainWindow *newestShownWindow() const;
    MemberHistory *memberHistory();

    QString m_programFolder;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Shell> m_shell;
    // One store for the whole run: it finishes pending saves when it goes.
    std::unique_ptr<SecretStore> m_secrets;
    QList<QPointer<MainWindow>> m_windows;
    // Every main window of the run shows and saves this one list.
    std::shared_ptr<SharedFavorites> m_favorites;
    // And offers the user IDs looked up in any of them.
    CheckedUserIds *m_checkedUserIds = nullptr;
    // And keeps the lookups of all of them in one store.
    MemberHistory *m_memberHistory = nullptr;
    SingleInstance *m_instance = nullptr;
};
