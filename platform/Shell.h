#pragma once

#include <QString>
#include <QStringList>

// Opens documents and addresses with the desktop's handler and starts programs.
class Shell
{
public:
    virtual ~Shell();
    // Opens an address (http, mailto, file) with the user's preferred application.
    virtual bool openUrl(const QString &address) = 0;
    // Starts a program by its path, detached, with no shell in between.
    virtual bool startProgram(const QString &path, const QStringList &arguments = {}) = 0;
};

class DesktopShell final : public Shell
{
public:
    bool openUrl(const QString &address) override;
    bool startProgram(const QString &path, const QStringList &arguments = {}) override;
};
