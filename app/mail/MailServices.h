#pragma once

#include <functional>

class QObject;
class SecretStore;
class SettingsStore;
class Transfer;

// What a mail window needs from outside. Every piece must outlive the windows made with it.
struct MailServices
{
    SettingsStore *settings = nullptr;
    // Makes one HTTP client owned by parent.
    std::function<Transfer *(QObject *parent)> createTransfer;
    // Where the saved password lives; null means none is available.
    SecretStore *secrets = nullptr;
};
