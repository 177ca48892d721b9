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
        // A start while the program runs opens a window in the running one instead.
        if (!program.start())
            return 0;
        result = QApplication::exec();
    }
    return result;
}
