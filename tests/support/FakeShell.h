#pragma once

#include "Shell.h"

#include <QStringList>

// A shell that records what it was asked to open or start.
class FakeShell final : public Shell
{
public:
    bool openUrl(const QString &address) override;
    bool startProgram(const QString &path, const QStringList &arguments = {}) override;

    QStringList openedUrls;
    QStringList startedPrograms;
    bool startSucceeds = true;
    // False as on a desktop with no program for the address.
    bool openSucceeds = true;
};
