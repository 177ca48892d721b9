// The updater's download window fetching one file, timed.
//   renewel-download-bench URL DESTINATION
// Any message box is printed and closed: the driver then sees "ok=0".
#include "BenchReport.h"
#include "DownloadWindow.h"
#include "MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: renewel-download-bench URL DESTINATION\n");
        return 2;
    }

    MessageBoxes boxes;
    QObject::connect(&boxes, &MessageBoxes::shown, &app, [](QMessageBox *box) {
        std::fprintf(stderr, "message box: %s\n", qPrintable(box->text()));
        QTimer::singleShot(0, box, &QMessageBox::reject);
    });
    DownloadWindow window(nullptr, &boxes);
    window.setAnimationFile(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DOWNLD2.AVI")));

    const double start = BenchReport::nowMs();
    const bool ok = window.download(args.at(1), args.at(2), QString(), QString());
    BenchReport::figure(QStringLiteral("download_ms"), BenchReport::nowMs() - start);
    BenchReport::line(QStringLiteral("ok"), ok ? QStringLiteral("1") : QStringLiteral("0"));
    return ok ? 0 : 1;
}
