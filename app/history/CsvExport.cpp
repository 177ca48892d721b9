/*
 * Saves a finished CSV under a path the user picks: exportCsv asks for the path, hands the bytes
 * to saveCsv and tells a failure in a box, while saveCsv itself only returns the reason.
 */
#include "CsvExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

QString saveCsv(const QString &path, const QByteArray &csv)
{
    // An old file of that name stays as it was unless the new one is written in full.
    QSaveFile file(path);
    // Evaluated left to right, so a failed open or a short write returns before commit(), and
    // QSaveFile then drops what it had written.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        return file.errorString();
    return {};
}

QString exportCsv(QWidget *parent, const QString &title, const QString &suggestedName,
                  const QByteArray &csv)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getSaveFileName(
        parent, title, QDir(folder).filePath(suggestedName),
        QCoreApplication::translate("CsvExport", "CSV files (*.csv);;All files (*)"));
    if (path.isEmpty())
        return {};
    const QString problem = saveCsv(path, csv);
    if (problem.isEmpty())
        return path;
    QMessageBox::warning(parent, title,
                         QCoreApplication::translate("CsvExport", "%1 could not be saved: %2")
                             .arg(QDir::toNativeSeparators(path), problem));
    return {};
}
