#pragma once

#include <functional>
#include <QObject>
#include <QString>

class QWidget;
class Shell;
class Transfer;
class WebBrowser;

// The once-per-run look at the maker's version page with its update prompt, and the
// new-install page request.
class VersionCheck final : public QObject
{
    Q_OBJECT

public:
    // What the check works with: the desktop, the program's folder, and where its requests
    // and the new-install page's view come from.
    struct Services
    {
        Shell *shell = nullptr;
        QString programFolder;
        std::function<Transfer *(QObject *parent)> createTransfer;
        std::function<WebBrowser *(QWidget *parent)> createBrowser;
    };

    // Dialogs open over window; the new-install page's hidden view is a child of pageParent.
    VersionCheck(const Services &services, QWidget *window, QWidget *pageParent,
                 QObject *parent = nullptr);

    // A lookup was made: the first of the run checks the version, and the first after a new
    // installation counts it.
    void onLookup();
    void onVersionPageArrived();

    // This run installed the program; the next lookup asks for the new-install page.
    void setNewInstall() { m_newInstall = true; }
    bool isNewInstall() const { return m_newInstall; }
    // The hidden view of the new-install page; none before that page was asked for.
    WebBrowser *newInstallBrowser() const { return m_newInstallBrowser; }

    Transfer *versionTransfer() const { return m_transfer; }

Q_SIGNALS:
    // The updater runs; the program must end at once.
    void updaterStarted();

private:
    void onStateChanged(int state);
    void startUpdater();
    void checkForNewVersion();
    void countNewInstall();

    Services m_services;
    QWidget *m_window;
    QWidget *m_pageParent;
    Transfer *m_transfer;
    WebBrowser *m_newInstallBrowser = nullptr;
    bool m_checked = false;
    bool m_newInstall = false;
};
