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
    m_shell.openUrl(Hosts::text(Hosts::makerHost));
}

void HelpCommands::sendFeedback()
{
    openUrl(feedbackMailLink());
}

void HelpCommands::showAbout()
{
    AboutBox about(m_shell, m_window);
    about.exec();
}
