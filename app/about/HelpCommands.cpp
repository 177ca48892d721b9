#include "HelpCommands.h"

#include "AboutBox.h"
#include "Hosts.h"
#include "ProgramInfo.h"
#include "Shell.h"

#include <QDir>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

HelpCommands::HelpCommands(Shell &shell, const QString &programFolder, QWidget *window)
    : QObject(window)
    , m_shell(shell)
    , m_programFolder(programFolder)
    , m_window(window)
{
}

QString HelpCommands::helpPagePath() const
{
    return QDir(m_programFolder).absoluteFilePath(QStringLiteral("Help/LookwellPro_help.htm"));
}

QString HelpCommands::feedbackMailLink()
{
    return QLatin1String("mailto:") + Hosts::text(Hosts::feedbackMailAddress) +
           QLatin1String("?Subject=LookwellPro ") + ProgramInfo::builtInVersion();
}

bool HelpCommands::openUrl(const QString &file)
{
    return m_shell.openUrl(file);
}

void HelpCommands::showContents()
{
    // A missing page is left to the desktop's own error handling; a desktop with nothing to
    // show pages in leaves it to the program.
    if (!m_shell.openUrl(QUrl::fromLocalFile(helpPagePath()).toString()))
        Q_EMIT showInProgram(helpPagePath());
}

void HelpCommands::openHomePage()
{
    // A desktop without a web browser: the program's own Home tab shows the page.
    const QString address = Hosts::text(Hosts::makerHost);
    if (!m_shell.openUrl(address))
        Q_EMIT showInProgram(address);
}

void HelpCommands::sendFeedback()
{
    if (openUrl(feedbackMailLink()))
        return;
    // No mail program: the address, to copy into whatever the user mails with.
    QMessageBox box(QMessageBox::Information, tr("Send Feedback"),
                    tr("No mail program is set up on this computer. Please write to %1.")
                        .arg(Hosts::text(Hosts::feedbackMailAddress)),
                    QMessageBox::Ok, m_window);
    box.setObjectName(QStringLiteral("noMailProgram"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

void HelpCommands::showAbout()
{
    AboutBox about(m_shell, m_window);
    about.exec();
}
