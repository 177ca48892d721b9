#pragma once

#include "SandboxProcess.h"
#include "Shell.h"

#include <memory>
#include <QStringList>
#include <QTemporaryDir>

class DownloadPrompts;
class MemberHistory;
class MainWindow;
class SettingsStore;

// The main window on the real web engine, reaching the sandbox marketplace through
// http_proxy as it would the real servers; settings and favorites in a folder of its own.
class SandboxedMainWindow final
{
public:
    SandboxedMainWindow();
    ~SandboxedMainWindow();
    SandboxedMainWindow(const SandboxedMainWindow &) = delete;
    SandboxedMainWindow &operator=(const SandboxedMainWindow &) = delete;

    // Answers the window's download questions instead of dialogs; set before open.
    void setDownloadPrompts(DownloadPrompts *prompts) { m_downloadPrompts = prompts; }
    // The store of lookups the window keeps; none unless set before open.
    void setMemberHistory(MemberHistory *history) { m_memberHistory = history; }
    // What the sandbox is started with beside its defaults; set before open.
    void setSandboxOptions(const QStringList &options) { m_sandboxOptions = options; }
    // Starts the sandbox, then loads and shows the window; false with the sandbox's error.
    // With https, the engine also reaches today's pages: https_proxy, and a HOME of its own
    // whose certificate store trusts the sandbox's authority (the engine reads both once).
    // The engine keeps its cookies and cache in folders of this window's own, so nothing a
    // test signs in to reaches the next test.
    bool open(bool https = false);
    // Loads and shows the window against a sandbox that another process runs, reached through
    // proxy for both schemes; HOME and the engine's folders are the environment's, so two runs
    // of a program one after the other share them.
    bool openOn(const QUrl &proxy);
    QString errorString() const { return m_error.isEmpty() ? m_sandbox.errorString() : m_error; }
    // Closes the window before the sandbox stops.
    void close();

    MainWindow &window() { return *m_window; }
    // Waits until a window just shown has its opening pages in, the tabs out of sight after
    // the one in front, so that a test's own navigation is not overtaken by one of them.
    static bool waitForOpeningPages(MainWindow &window, int timeoutMs = 60000);
    // Waits until that lookup tab has ended its page for good: its hint bar says hint, or, for
    // an empty hint, it shows no bar and no check page that may still go on. False on timeout.
    bool tabSettles(int tab, const QString &hint, int timeoutMs = 30000);
    SandboxProcess &sandbox() { return m_sandbox; }
    // The window's settings, as the user's settings file holds them.
    SettingsStore &settings() { return *m_settings; }

private:
    bool showWindow();

    SandboxProcess m_sandbox;
    QTemporaryDir m_folder;
    QTemporaryDir m_home;
    QString m_error;
    std::unique_ptr<SettingsStore> m_settings;
    DesktopShell m_shell;
    std::unique_ptr<MainWindow> m_window;
    DownloadPrompts *m_downloadPrompts = nullptr;
    MemberHistory *m_memberHistory = nullptr;
    QStringList m_sandboxOptions;
};
