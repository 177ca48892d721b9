#include "MainToolbar.h"

#include "MainMenuActions.h"
#include "Sites.h"
#include "TabList.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>

namespace {
// The refresh drop-down's keys, in the order of the Options refresh items.
const char *const refreshKeys[] = {"OFF",      "10Seconds", "30Seconds", "1Minute",
                                   "5Minutes", "15Minutes", "30Minutes", "1Hour"};
} // namespace

MainToolbar::MainToolbar(QToolBar *mainToolbar, const TabList &tabs, const MainMenuActions &menus,
                         QObject *parent)
    : QObject(parent)
    , m_mainToolbar(mainToolbar)
    , m_tabs(tabs)
    , m_menus(menus)
{
    for (QAction *button : m_mainToolbar->actions()) {
        connect(button, &QAction::triggered, this,
                [this, button] { onButtonClick(button->objectName()); });
        if (QMenu *menu = button->menu()) {
            connect(menu, &QMenu::triggered, this,
                    [this](QAction *item) { onButtonMenuClick(item->objectName()); });
        }
    }
}

void MainToolbar::onButtonClick(const QString &key)
{
    const MainMenuActions &m = m_menus;
    if (key == QLatin1String("Email")) {
        m.toolsEmailUser->trigger();
    } else if (key == QLatin1String("Favorite")) {
        m.favoritesAdd->trigger();
    } else if (key == QLatin1String("Favorites")) {
        m.favoritesOrganize->trigger();
    } else if (key == QLatin1String("Minimize")) {
        m.toolsToolbar->trigger();
    } else if (key == QLatin1String("Refresh")) {
        Q_EMIT refreshAllRequested();
    } else if (key == QLatin1String("Site")) {
        m_tabs.setCurrentIndex(HomeTab);
        Q_EMIT homePageRequested();
    }
}

void MainToolbar::onButtonMenuClick(const QString &key)
{
    for (size_t i = 0; i < std::size(refreshKeys); ++i) {
        if (key == QLatin1String(refreshKeys[i])) {
            m_menus.optionsRefreshItems[i]->trigger();
            return;
        }
    }
    const QList<Site> &sites = Sites::all();
    for (int i = 0; i < sites.size(); ++i) {
        if (sites.at(i).toolbarKey != key)
            continue;
        if (QAction *siteButton = m_mainToolbar->findChild<QAction *>(QStringLiteral("Site"),
                                                                      Qt::FindDirectChildrenOnly)) {
            siteButton->setIcon(QIcon(sites.at(i).flagPicture));
            siteButton->setText(siteDropDownCaption(key));
        }
        Q_EMIT siteChosen(i);
        return;
    }
}

QString MainToolbar::siteDropDownCaption(const QString &key)
{
    // The drop-down's own captions; the site selection writes its own afterwards, which
    // differ for Australia, Italy and Japan.
    static const std::pair<const char *, const char *> captions[] = {
        {"UK", "UK      "},       {"Canada", "Canada "},   {"Australia", "Australia"},
        {"Germany", "Germany  "}, {"France", "France   "}, {"Italy", "Italy    "},
        {"Japan", "Japan   "},
    };
    if (key == Sites::mainSite().toolbarKey)
        return Sites::mainSite().siteButtonCaption;
    for (const auto &[entryKey, caption] : captions) {
        if (key == QLatin1String(entryKey))
            return QString::fromLatin1(caption);
    }
    return {};
}
