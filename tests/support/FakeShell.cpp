#include "FakeShell.h"

bool FakeShell::openUrl(const QString &address)
{
    openedUrls.append(address);
    return openSucceeds;
}

bool FakeShell::startProgram(const QString &path, const QStringList &)
{
    startedPrograms.append(path);
    return startSucceeds;
}
