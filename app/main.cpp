#include "Start.h"

#include <QApplication>
#include <QByteArray>

int main(int argc, char *argv[])
{
    // Five tabs of few sites: one renderer per site keeps memory down.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArrayLiteral("--process-per-site"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LookwellPro"));
    QApplication::setOrganizationName(QStringLiteral("LookwellPro"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.1"));

    int result = 0;
    {
        Start start;
        start.Main();
        result = QApplication::exec();
    }
    return result;
}
