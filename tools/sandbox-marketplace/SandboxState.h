#pragma once

#include "Faults.h"

#include <QString>

namespace sandbox {

struct SandboxConfig
{
    QString updatesDir;                                // empty: the update folder is empty
    QString announceVersion = QStringLiteral("1.0.0"); // what the version page announces
    QString contactPassword = QStringLiteral("sandbox-pass");
    bool logPasswords = false; // keep passwords readable in the request log
};

// Everything that can change while the server runs; one per server.
struct SandboxState
{
    SandboxConfig config;
    FaultSet faults;
    int newInstallHits = 0;
    qint64 requests = 0;
};

} // namespace sandbox
