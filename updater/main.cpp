#include "UpdateRun.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Renewel"));
    // The download window closes between files; the run decides when the updater ends.
    QApplication::setQuitOnLastWindowClosed(false);

    UpdateRun start(UpdateSettings::installed());
    QObject::connect(&start, &UpdateRun::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QTimer::singleShot(0, &start, &UpdateRun::run);
    return app.exec();
}
