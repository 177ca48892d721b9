// The main program as it starts for a user, watched from outside.
//   lookwell-app-harness [--lookup USERID]... [--hold]
#include "AppHarness.h"
#include "BenchReport.h"
#include "FMain.h"
#include "Start.h"

#include <QApplication>
#include <QByteArray>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    BenchReport::figure(QStringLiteral("main_ms"), BenchReport::msSinceLaunch());
    // The program's own start-up settings, so the same process model is measured.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArrayLiteral("--process-per-site"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LookwellPro"));
    QApplication::setOrganizationName(QStringLiteral("LookwellPro"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.1"));

    QCommandLineParser parser;
    const QCommandLineOption lookup(QStringLiteral("lookup"), QStringLiteral("user ID to look up"),
                                    QStringLiteral("USERID"));
    const QCommandLineOption hold(QStringLiteral("hold"),
                                  QStringLiteral("stay up until standard input closes"));
    parser.addOptions({lookup, hold});
    parser.process(app);

    int result = 0;
    {
        Start start;
        FMain *window = start.openMainWindow();
        BenchReport::figure(QStringLiteral("requested_ms"), BenchReport::msSinceLaunch());
        AppHarness harness(window, parser.values(lookup), parser.isSet(hold));
        result = QApplication::exec();
    }
    return result;
}
