#pragma once

#include <functional>
#include <memory>
#include <QString>

class CheckedUserIds;
class DownloadPrompts;
class MemberHistory;
class QObject;
class QWidget;
class SecretStore;
class SettingsStore;
class Shell;
struct SharedFavorites;
class Transfer;
class WebBrowser;

using BrowserFactory = std::function<WebBrowser *(QWidget *parent)>;
using TransferFactory = std::function<Transfer *(QObject *parent)>;

// What a main window needs from outside: the platform pieces and the program's folder.
// Tests pass fakes and a folder of their own.
struct MainServices
{
    SettingsStore *settings = nullptr;
    Shell *shell = nullptr;
    BrowserFactory createBrowser;
    TransferFactory createTransfer;
    // The saved mail password; null when the program runs without a secret store.
    SecretStore *secrets = nullptr;
    // Where to save a file a page offers, and its failures; null for the desktop's dialogs.
    DownloadPrompts *downloadPrompts = nullptr;
    QString programFolder;
    // The favorites list of every main window of the run; a window without one keeps its own.
    std::shared_ptr<SharedFavorites> favorites;
    // The user IDs looked up in the run, for every main window; a window without it keeps its own.
    CheckedUserIds *checkedUserIds = nullptr;
    // The run's store of past lookups; null keeps no history and compares nothing.
    MemberHistory *memberHistory = nullptr;
};
