#pragma once

#include <QString>

class QWidget;

// The questions and messages of saving a download, apart from the dialogs that show them,
// so that tests can answer them.
class DownloadPrompts
{
public:
    virtual ~DownloadPrompts();

    // The path to save to, proposed as suggestedPath; empty when the user cancels.
    virtual QString chooseSavePath(const QString &suggestedPath) = 0;
    virtual void showFailure(const QString &message) = 0;
    // Something the user must know before going on, that is no failure.
    virtual void showNotice(const QString &message) = 0;
};

// The file dialog and message box of the desktop.
class DesktopDownloadPrompts final : public DownloadPrompts
{
public:
    explicit DesktopDownloadPrompts(QWidget *window);

    QString chooseSavePath(const QString &suggestedPath) override;
    void showFailure(const QString &message) override;
    void showNotice(const QString &message) override;

private:
    QWidget *m_window;
};
