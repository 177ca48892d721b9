#pragma once

#include <functional>
#include <QObject>
#include <QPointer>
#include <QStringList>

class DesktopNotifications;
#include "GlanceWindow.h"
class MemberHistory;
class QAction;
class QWidget;
class SettingsStore;
class WebBrowser;

// Tools > Favorites at a Glance… and Options > Tell Me When a Favorite Changes of a main window.
class GlanceCommands final : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        SettingsStore *settings = nullptr;
        MemberHistory *history = nullptr;
        std::function<QStringList()> favorites;
        std::function<WebBrowser *(QWidget *parent)> createBrowser;
        // The site in force in the window, its key and caption.
        std::function<QString()> siteKey;
        std::function<QString()> siteCaption;
        // Whether the site has today's pages, which the checks read.
        std::function<bool()> siteHasTodaysPages;
        std::function<void(const QString &)> lookUp;
        std::function<void(const QString &)> showInStatusBar;
    };

    GlanceCommands(Services services, QAction *open, QAction *tellWhenWorse, QWidget *window);

    void open();
    // The site in force changed: an open window follows it, its check ended, as the facts it
    // shows and checks belong to one site.
    void onSiteSelected();
    GlanceWindow *glanceWindow() const { return m_glance; }

private:
    Services m_services;
    QAction *m_tellWhenWorse;
    QWidget *m_window;
    DesktopNotifications *m_notifications;
    QPointer<GlanceWindow> m_glance;
};
