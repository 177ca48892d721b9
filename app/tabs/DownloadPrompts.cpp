#include "DownloadPrompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

DownloadPrompts::~DownloadPrompts() = default;

DesktopDownloadPrompts::DesktopDownloadPrompts(QWidget *window)
    : m_window(window)
{
}

QString DesktopDownloadPrompts::chooseSavePath(const QString &suggestedPath)
{
    return QFileDialog::getSaveFileName(
        m_window, QCoreApplication::translate("DownloadPrompts", "Save File"), suggestedPath);
}

void DesktopDownloadPrompts::showFailure(const QString &message)
{
    QMessageBox::warning(m_window, QCoreApplication::translate("DownloadPrompts", "Lookwell Pro"),
                         message);
}

void DesktopDownloadPrompts::showNotice(const QString &message)
{
    QMessageBox::information(
        m_window, QCoreApplication::translate("DownloadPrompts", "Lookwell Pro"), message);
}
