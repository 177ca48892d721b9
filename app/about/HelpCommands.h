#pragma once

#include <QObject>
#include <QString>

class QWidget;
class Shell;

// The Help menu's commands: the local help page, the maker's home page, a feedback mail and
// the About box. Everything is handed to the desktop's shell; nothing is fetched here.
class HelpCommands final : public QObject
{
    Q_OBJECT

public:
    // window owns the About box; programFolder holds the Help folder.
    HelpCommands(Shell &shell, const QString &programFolder, QWidget *window);

    QString helpPagePath() const;
    static QString feedbackMailLink();

    // Opens a file, address or mail link with the desktop's default action.
    bool openUrl(const QString &file);

    // The help page with the desktop's viewer, or, where the desktop has none, in the
    // program's own Home tab (showInProgram).
    void showContents();
    // The maker's home page in the desktop's browser, or in the Home tab where there is none.
    void openHomePage();
    // A mail to the maker in the desktop's mail program; where there is none, a message with
    // the address to write to.
    void sendFeedback();
    void showAbout();

Q_SIGNALS:
    // A page or address the desktop could not show, to be shown in the program instead.
    void showInProgram(const QString &path);

private:
    Shell &m_shell;
    QString m_programFolder;
    QWidget *m_window;
};
