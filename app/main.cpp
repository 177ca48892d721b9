#include "Program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Program::prepareProcess();
    QApplication app(argc, argv);
    Program::nameApplication();

    int result = 0;
    {
        Program program;
        program.start();
        result = QApplication::exec();
    }
    return result;
}
