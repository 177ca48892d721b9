// A bare QtWebEngine program: the floor the main program is measured against.
//   bare-engine --views N --load ADDRESS [--load ...] [--round "A B C D"]... [--hold]
//   bare-engine --views N --load ADDRESS --typed "A B C D"
// Prints the time from launch to every view loaded, then the time of each round. With
// --typed the window has a line edit above the tabs: Enter there loads the addresses with
// {id} replaced by the text typed, as keys sent from outside reach the program's own box.
#include "BareWindow.h"
#include "BenchReport.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWebEngineProfile>

namespace {
void quitApp()
{
    QCoreApplication::quit();
}
} // namespace

int main(int argc, char *argv[])
{
    BenchReport::figure(QStringLiteral("main_ms"), BenchReport::msSinceLaunch());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption views(QStringLiteral("views"), QStringLiteral("web views"),
                                   QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption load(QStringLiteral("load"), QStringLiteral("first address(es)"),
                                  QStringLiteral("ADDRESS"));
    const QCommandLineOption round(QStringLiteral("round"),
                                   QStringLiteral("addresses loaded at once, space separated"),
                                   QStringLiteral("ADDRESSES"));
    const QCommandLineOption hold(QStringLiteral("hold"),
                                  QStringLiteral("stay up until standard input closes"));
    const QCommandLineOption diskProfile(QStringLiteral("disk-profile"),
                                         QStringLiteral("a named profile stored on disk"),
                                         QStringLiteral("NAME"));
    const QCommandLineOption typed(QStringLiteral("typed"),
                                   QStringLiteral("addresses with {id}, loaded at Enter"),
                                   QStringLiteral("ADDRESSES"));
    parser.addOptions({views, load, round, hold, diskProfile, typed});
    parser.process(app);

    QWebEngineProfile *profile = nullptr;
    if (parser.isSet(diskProfile))
        profile = new QWebEngineProfile(parser.value(diskProfile), &app);
    const bool typing = parser.isSet(typed);
    // Made inside its frame from the start, so the engine never gets a window of its own.
    QWidget frame;
    BareWindow window(parser.value(views).toInt(), profile, typing ? &frame : nullptr);
    if (typing) {
        auto *layout = new QVBoxLayout(&frame);
        auto *box = new QLineEdit(&frame);
        layout->addWidget(box);
        layout->addWidget(&window);
        const QStringList templates =
            parser.value(typed).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QObject::connect(box, &QLineEdit::returnPressed, &window, [&window, box, templates] {
            QStringList addresses;
            for (const QString &address : templates)
                addresses.append(QString(address).replace(QLatin1String("{id}"), box->text()));
            window.loadAll(addresses, [] {});
        });
        window.keepFocusOut();
        // A page that takes the focus for itself would take the keys too.
        QObject::connect(&app, &QApplication::focusChanged, box, [box](QWidget *, QWidget *now) {
            if (now && now != box && now->window() == box->window())
                box->setFocus();
        });
        frame.setWindowTitle(QStringLiteral("bare engine"));
        // The main window's first size, so pages are laid out about as wide as in its tabs.
        frame.resize(613, 449);
        frame.show();
        box->setFocus();
        window.loadAll(parser.values(load), [] {});
        return QApplication::exec();
    }
    window.show();

    QStringList rounds = parser.values(round);
    const bool holding = parser.isSet(hold);
    std::function<void()> next;
    double roundStart = 0;
    next = [&] {
        if (rounds.isEmpty()) {
            if (!holding) {
                QCoreApplication::quit();
                return;
            }
            BenchReport::line(QStringLiteral("ready"), QString::number(app.applicationPid()));
            BenchReport::whenStdinCloses(&app, quitApp);
            return;
        }
        const QStringList addresses =
            rounds.takeFirst().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        roundStart = BenchReport::nowMs();
        window.loadAll(addresses, [&] {
            BenchReport::figure(QStringLiteral("round_ms"), BenchReport::nowMs() - roundStart);
            next();
        });
    };
    window.loadAll(parser.values(load), [&] {
        BenchReport::figure(QStringLiteral("startup_ms"), BenchReport::msSinceLaunch());
        next();
    });
    BenchReport::figure(QStringLiteral("requested_ms"), BenchReport::msSinceLaunch());
    return QApplication::exec();
}
