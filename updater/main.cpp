#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Renewel"));
    QMessageBox::information(
        nullptr, QStringLiteral("Renewel"),
        QObject::tr("Renewel updates Lookwell Pro when Lookwell Pro offers a new version."));
    return 0;
}
