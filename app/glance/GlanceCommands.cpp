#include "GlanceCommands.h"

#include "DesktopNotifications.h"
#include "SettingsStore.h"

#include <QAction>
#include <QDateTime>
#include <QMessageBox>

namespace {
const QString section = QStringLiteral("Main");
const QString tellKey = QStringLiteral("TellWhenFavoriteChanges");
} // namespace

GlanceCommands::GlanceCommands(Services services, QAction *open, QAction *tellWhenWorse,
                               QWidget *window)
    : QObject(window)
    , m_services(std::move(services))
    , m_tellWhenWorse(tellWhenWorse)
    , m_window(window)
    , m_notifications(new DesktopNotifications(this))
{
    m_tellWhenWorse->setChecked(m_services.settings->read(section, tellKey) == QLatin1String("Y"));
    connect(m_tellWhenWorse, &QAction::toggled, this, [this](bool tell) {
        m_services.settings->write(section, tellKey,
                                   tell ? QStringLiteral("Y") : QStringLiteral("N"));
    });
    connect(open, &QAction::triggered, this, &GlanceCommands::open);
    // Where the desktop shows no notices, the window's status bar says it.
    connect(m_notifications, &DesktopNotifications::notShown, this,
            [this](const QString &summary, const QString &body) {
                m_services.showInStatusBar(summary + QStringLiteral(": ") + body);
            });
}

void GlanceCommands::onSiteSelected()
{
    if (!m_glance || m_glance->siteKey() == m_services.siteKey())
        return;
    const bool shown = m_glance->isVisible();
    m_glance->close();
    m_glance = nullptr;
    if (shown && m_services.siteHasTodaysPages())
        open();
}

void GlanceCommands::open()
{
    if (!m_services.siteHasTodaysPages()) {
        QMessageBox::information(m_window, tr("Favorites at a Glance"),
                                 tr("%1 has no marketplace of its own today, and the favorites "
                                    "are checked on today's pages. Choose another site first.")
                                     .arg(m_services.siteCaption()));
        return;
    }
    // One window per main window; a switch of site gives a fresh one.
    if (m_glance && m_glance->siteKey() == m_services.siteKey()) {
        m_glance->reload();
        m_glance->show();
        m_glance->raise();
        m_glance->activateWindow();
        return;
    }
    if (m_glance)
        m_glance->close();
    GlanceWindow::Services services;
    services.favorites = m_services.favorites;
    services.history = m_services.history;
    services.createPage = m_services.createBrowser;
    services.notifications = m_notifications;
    services.tellWhenWorse = [action = m_tellWhenWorse] {
        return action->isChecked();
    };
    services.showInStatusBar = m_services.showInStatusBar;
    services.lookUp = m_services.lookUp;
    services.clock = [] {
        return QDateTime::currentDateTimeUtc();
    };
    m_glance = new GlanceWindow(services, m_services.siteKey(), m_services.siteCaption(), m_window);
    m_glance->show();
}
