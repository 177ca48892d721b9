#include "Options.h"
#include "RequestLog.h"
#include "SandboxServer.h"
#include "StopWatcher.h"
#include "TlsAuthority.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sandbox-marketplace"));

    QString error;
    const auto options = sandbox::parseOptions(QCoreApplication::arguments(), &error);
    if (!options) {
        std::fprintf(stderr, "sandbox-marketplace: %s\n", qPrintable(error));
        return 2;
    }
    if (options->showHelp) {
        std::fputs(qPrintable(options->helpText), stdout);
        return 0;
    }

    sandbox::SandboxState state;
    state.config = options->config;
    for (const auto &rule : options->faults)
        state.faults.add(rule);

    sandbox::RequestLog log;
    if (!options->logPath.isEmpty() && !log.open(options->logPath, &error)) {
        std::fprintf(stderr, "sandbox-marketplace: cannot write %s: %s\n",
                     qPrintable(options->logPath), qPrintable(error));
        return 1;
    }

    sandbox::StopWatcher stopWatcher;
    if (!stopWatcher.install(options->watchStdin, &error)) {
        std::fprintf(stderr, "sandbox-marketplace: %s\n", qPrintable(error));
        return 1;
    }
    QObject::connect(&stopWatcher, &sandbox::StopWatcher::stopRequested, &app,
                     &QCoreApplication::quit);

    sandbox::SandboxServer server(&state, &log, options->limits);
    if (!options->tlsDir.isEmpty()) {
        const auto authority =
            sandbox::TlsAuthority::create(options->tlsDir, sandbox::tlsHosts(), &error);
        if (!authority) {
            std::fprintf(stderr, "sandbox-marketplace: no certificates in %s: %s\n",
                         qPrintable(options->tlsDir), qPrintable(error));
            return 1;
        }
        server.setTls(authority->serverConfiguration());
    }
    if (!server.listen(options->port)) {
        std::fprintf(stderr, "sandbox-marketplace: cannot listen: %s\n",
                     qPrintable(server.errorString()));
        return 1;
    }
    // The first line is the port alone: scripts and tests read it to find us.
    std::printf("%u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
