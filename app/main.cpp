#include "Start.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Start::prepareProcess();
    QApplication app(argc, argv);
    Start::nameApplication();

    int result = 0;
    {
        Start start;
        start.Main();
        result = QApplication::exec();
    }
    return result;
}
