#include "HelpCommands.h"

#include "AboutBox.h"
#include "Hosts.h"
#include "ProgramInfo.h"
#include "Shell.h"

#include <QDir>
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
    return QLatin1String("mailto: ") + Hosts::text(Hosts::feedbackMailAddress) +
           QLatin1String("?Subject=LookwellPro ") + ProgramInfo::builtInVersion();
}

bool HelpCommands::OpenURL(const QString &sFile)
{
    return m_shell.openUrl(sFile);
}

void HelpCommands::OnHelpContents()
{
    // A missing page is left to the desktop's own error handling.
    m_shell.openUrl(QUrl::fromLocalFile(helpPagePath()).toString());
}

void HelpCommands::OnHelpHomepage()
{
    m_shell.openUrl(Hosts::text(Hosts::makerHost));
}

void HelpCommands::OnHelpSendFeedback()
{
    OpenURL(feedbackMailLink());
}

void HelpCommands::OnHelpAbout()
{
    AboutBox about(m_shell, m_window);
    about.exec();
}
