#pragma once

#include "Connection.h"
#include "SandboxState.h"

#include <QStringList>

#include <optional>

namespace sandbox {

struct Options
{
    quint16 port = 0;
    QString logPath;
    QString tlsDir; // empty: no HTTPS tunnels
    bool watchStdin = true;
    SandboxConfig config;
    QList<FaultRule> faults;
    ServerLimits limits;
    bool showHelp = false;
    QString helpText;
};

// arguments include the program name first, as QCoreApplication::arguments() gives them.
std::optional<Options> parseOptions(const QStringList &arguments, QString *error);

} // namespace sandbox
