#include "MainToolbar.h"

#include "MainMenuActions.h"
#include "MainToolbarActions.h"
#include "Sites.h"
#include "TabList.h"

#include <QAction>
#include <QIcon>

MainToolbar::MainToolbar(const MainToolbarActions &buttons, const TabList &tabs,
                         const MainMenuActions &menus, QObject *parent)
    : QObject(parent)
{
    connect(buttons.email, &QAction::triggered, menus.toolsEmailUser, &QAction::trigger);
    connect(buttons.favorite, &QAction::triggered, menus.favoritesAdd, &QAction::trigger);
    connect(buttons.favorites, &QAction::triggered, menus.favoritesOrganize, &QAction::trigger);
    connect(buttons.minimize, &QAction::triggered, menus.toolsToolbar, &QAction::trigger);
    connect(buttons.refresh, &QAction::triggered, this, &MainToolbar::refreshAllRequested);
    connect(buttons.site, &QAction::triggered, this, [this, tabList = &tabs] {
        tabList->setCurrentIndex(HomeTab);
        Q_EMIT homePageRequested();
    });
    for (size_t i = 0; i < buttons.refreshItems.size(); ++i) {
        connect(buttons.refreshItems[i], &QAction::triggered, menus.optionsRefreshItems[i],
                &QAction::trigger);
    }
    QAction *siteButton = buttons.site;
    for (size_t i = 0; i < buttons.siteItems.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(buttons.siteItems[i], &QAction::triggered, this, [this, siteButton, index] {
            const Site &site = Sites::all().at(index);
            siteButton->setIcon(QIcon(site.flagPicture));
            siteButton->setText(siteDropDownCaption(site.toolbarKey));
            Q_EMIT siteChosen(index);
        });
    }
    // The drop-downs mark what the Options menu marks: the period and the site in force.
    mirrorMarks(menus.optionsRefreshItems, buttons.refreshItems);
    mirrorMarks(menus.optionsSiteItems, buttons.siteItems);
}

void MainToolbar::mirrorMarks(const std::array<QAction *, 8> &shown,
                              const std::array<QAction *, 8> &mirror)
{
    for (size_t i = 0; i < shown.size(); ++i) {
        QAction *item = mirror[i];
        item->setChecked(shown[i]->isChecked());
        connect(shown[i], &QAction::toggled, item, &QAction::setChecked);
        // A click moves the drop-down's own mark first; the menu's mark is the value.
        connect(item, &QAction::triggered, shown[i],
                [item, source = shown[i]] { item->setChecked(source->isChecked()); });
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
