#pragma once

#include "FakeShell.h"
#include "FakeWebBrowser.h"
#include "MainWindow.h"
#include "SettingsStore.h"

#include <memory>
#include <QTemporaryDir>

// A main window on fake browsers, with its own settings file and program folder.
class MainWindowFixture final
{
public:
    MainWindowFixture();
    ~MainWindowFixture();

    // Creates the window; settings and files prepared before this call are what it finds.
    MainWindow &create(bool load = true);
    // A further window of the same run, as File > New opens it; the caller owns it.
    std::unique_ptr<MainWindow> createAnother();
    MainWindow &window() { return *m_window; }
    FakeWebBrowser *browser(int tabIndex) const;
    // The hidden browser of the new-install page; null until that page is first asked for.
    FakeWebBrowser *hitCounter() const;
    void clearCalls();
    // Ends the load of the tab in front first, which lets the pages held for it start, then
    // every other load.
    void finishAllLoads();
    // Ends the load of the tab in front only: the lookup pages held for it start.
    void finishFrontLoad();
    // Looks these IDs up one after the other, as typed into the box, and empties the box.
    void lookUp(const QStringList &userIds);

    QTemporaryDir folder;
    // The program's folder the window is given; the temporary folder unless a test says other.
    QString programFolder;
    std::unique_ptr<SettingsStore> settings;
    FakeShell shell;
    // The run's favorites, shared by the windows of this fixture.
    std::shared_ptr<SharedFavorites> favorites;
    // The run's store of lookups; none unless a test gives one before create().
    MemberHistory *memberHistory = nullptr;

private:
    MainServices services();

    std::unique_ptr<MainWindow> m_window;
};
