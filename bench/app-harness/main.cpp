// The main program as it starts for a user, watched from outside.
//   lookwell-app-harness [--lookup USERID]... [--hold]
#include "AppHarness.h"
#include "BenchReport.h"
#include "EngineTimeline.h"
#include "MainWindow.h"
#include "Program.h"

#include <QApplication>
#include <QCommandLineParser>

#include <memory>

int main(int argc, char *argv[])
{
    BenchReport::figure(QStringLiteral("main_ms"), BenchReport::msSinceLaunch());
    // The program's own start-up settings, so the same process model is measured.
    Program::prepareProcess();
    QApplication app(argc, argv);
    Program::nameApplication();

    QCommandLineParser parser;
    const QCommandLineOption lookup(QStringLiteral("lookup"), QStringLiteral("user ID to look up"),
                                    QStringLiteral("USERID"));
    const QCommandLineOption hold(QStringLiteral("hold"),
                                  QStringLiteral("stay up until standard input closes"));
    parser.addOptions({lookup, hold});
    parser.process(app);

    int result = 0;
    {
        Program start;
        MainWindow *window = start.openMainWindow();
        BenchReport::figure(QStringLiteral("requested_ms"), BenchReport::msSinceLaunch());
        AppHarness harness(window, parser.values(lookup), parser.isSet(hold));
        // For traces: the engine's own steps, with the harness's lookups among them.
        std::unique_ptr<EngineTimeline> timeline;
        if (qEnvironmentVariableIsSet("LOOKWELL_BENCH_TRACE")) {
            timeline = std::make_unique<EngineTimeline>(window);
            harness.setTimeline(timeline.get());
        }
        result = QApplication::exec();
    }
    return result;
}
