#pragma once

#include "SandboxProcess.h"
#include "Shell.h"

#include <memory>
#include <QTemporaryDir>

class DownloadPrompts;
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
    // Starts the sandbox, then loads and shows the window; false with the sandbox's error.
    // With https, the engine also reaches today's pages: https_proxy, and a HOME of its own
    // whose certificate store trusts the sandbox's authority (the engine reads both once).
    bool open(bool https = false);
    QString errorString() const { return m_error.isEmpty() ? m_sandbox.errorString() : m_error; }
    // Closes the window before the sandbox stops.
    void close();

    MainWindow &window() { return *m_window; }
    SandboxProcess &sandbox() { return m_sandbox; }

private:
    SandboxProcess m_sandbox;
    QTemporaryDir m_folder;
    QTemporaryDir m_home;
    QString m_error;
    std::unique_ptr<SettingsStore> m_settings;
    DesktopShell m_shell;
    std::unique_ptr<MainWindow> m_window;
    DownloadPrompts *m_downloadPrompts = nullptr;
};
