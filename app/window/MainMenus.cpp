#include "MainMenus.h"

#include "OneOfGroup.h"
#include "Sites.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
QAction *addItem(QMenu *menu, const char *name, const QString &caption,
                 const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

QMenu *addMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// The refresh periods in menu order: object name suffix, Options caption, pop-up caption.
struct RefreshItem
{
    const char *optionsName;
    const char *optionsCaption;
    const char *popupName;
    const char *popupCaption;
};

const RefreshItem refreshItems[] = {
    {"mnuOptionsRefreshNever", "&Never", "mnuAutoRefreshOff", "OFF"},
    {"mnuOptionsRefresh10Seconds", "&10 Seconds", "mnuAutoRefresh10Seconds", "Every 10 Seconds"},
    {"mnuOptionsRefresh30Seconds", "&30 Seconds", "mnuAutoRefresh30Seconds", "Every 30 Seconds"},
    {"mnuOptionsRefresh1Minute", "1 &Minute", "mnuAutoRefresh1Minute", "Every Minute"},
    {"mnuOptionsRefresh5Minutes", "&5 Minutes", "mnuAutoRefresh5Minutes", "Every 5 Minutes"},
    {"mnuOptionsRefresh15Minutes", "15 Mi&nutes", "mnuAutoRefresh15Minutes", "Every 15 Minutes"},
    {"mnuOptionsRefresh30Minutes", "3&0 Minutes", "mnuAutoRefresh30Minutes", "Every 30 Minutes"},
    {"mnuOptionsRefresh1Hour", "1 &Hour", "mnuAutoRefresh1Hour", "Every Hour"},
};
} // namespace

MainMenuActions buildMainMenus(QMainWindow *window)
{
    MainMenuActions m;
    QMenuBar *bar = window->menuBar();

    QMenu *file = addMenu(bar, "mnuFile", QObject::tr("&File"));
    m.fileNew =
        addItem(file, "mnuFileNew", QObject::tr("&New"), QKeySequence(QStringLiteral("Ctrl+N")));
    m.filePrint = addItem(file, "mnuFilePrint", QObject::tr("&Print"),
                          QKeySequence(QStringLiteral("Ctrl+P")));
    m.filePrintAll = addItem(file, "mnuFilePrintAll", QObject::tr("Print &All"),
                             QKeySequence(QStringLiteral("Ctrl+A")));
    file->addSeparator();
    // The keys every tabbed browser has, beside those of the program's own design.
    m.fileExit =
        addItem(file, "mnuFileExit", QObject::tr("E&xit"), QKeySequence(QStringLiteral("Ctrl+Q")));

    QMenu *edit = addMenu(bar, "mnuEdit", QObject::tr("&Edit"));
    m.editCut =
        addItem(edit, "mnuEditCut", QObject::tr("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")));
    m.editCopy =
        addItem(edit, "mnuEditCopy", QObject::tr("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
    m.editPaste = addItem(edit, "mnuEditPaste", QObject::tr("&Paste"),
                          QKeySequence(QStringLiteral("Ctrl+V")));
    edit->addSeparator();
    m.editFind = addItem(edit, "mnuEditFind", QObject::tr("&Find (on current page)"),
                         QKeySequence(QStringLiteral("Ctrl+F")));

    QMenu *navigate = addMenu(bar, "mnuNavigate", QObject::tr("&Navigate"));
    m.navigateBack = addItem(navigate, "mnuNavigateBack", QObject::tr("&Back"),
                             QKeySequence(QStringLiteral("Alt+Left")));
    m.navigateForward = addItem(navigate, "mnuNavigateForward", QObject::tr("&Forward"),
                                QKeySequence(QStringLiteral("Alt+Right")));
    m.navigateStop = addItem(navigate, "mnuNavigateStop", QObject::tr("&Stop"));
    m.navigateCurrentTab = addItem(navigate, "mnuNavigateCurrentTab", QObject::tr("Current Tab"));
    m.navigateRefreshCurrent =
        addItem(navigate, "mnuNavigateRefreshCurrent", QObject::tr("Refresh Current Tab"),
                QKeySequence(QStringLiteral("F5")));
    m.navigateRefreshAll =
        addItem(navigate, "mnuNavigateRefreshAll", QObject::tr("&Refresh All Pages"));

    QMenu *tools = addMenu(bar, "mnuTools", QObject::tr("&Tools"));
    m.toolsCheck = addItem(tools, "mnuToolsCheck", QObject::tr("&Check User"));
    m.toolsCheck->setEnabled(false);
    m.toolsEmailUser = addItem(tools, "mnuToolsEmailUser", QObject::tr("&Email User"));
    tools->addSeparator();
    m.favoritesAdd = addItem(tools, "mnuFavoritesAdd", QObject::tr("&Add to Favorites"));
    m.favoritesAdd->setEnabled(false);
    m.favoritesOrganize = addItem(tools, "mnuFavoritesOrganize", QObject::tr("&View Favorites"));
    m.toolsMemberHistory =
        addItem(tools, "mnuToolsMemberHistory", QObject::tr("Member &History\u2026"));
    m.toolsFavoritesGlance =
        addItem(tools, "mnuToolsFavoritesGlance", QObject::tr("Favorites at a &Glance\u2026"));
    tools->addSeparator();
    m.toolsToolbar = addItem(tools, "mnuToolsToolbar", QObject::tr("&Lookwell Toolbar"));

    QMenu *options = addMenu(bar, "mnuOptions", QObject::tr("&Options"));
    m.optionsSaveCurrentSettings =
        addItem(options, "mnuOptionsSaveCurrentSettings", QObject::tr("&Save Current Settings"));
    m.optionsRestoreDefaults =
        addItem(options, "mnuOptionsRestoreDefaults", QObject::tr("Restore &Default Settings"));
    options->addSeparator();
    m.optionsRefreshMenu = options->addMenu(QObject::tr("&Refresh Pages Every"));
    m.optionsRefreshMenu->setObjectName(QStringLiteral("mnuOptionsRefresh"));
    m.optionsSiteMenu = options->addMenu(QObject::tr("&Choose eBay Site"));
    m.optionsSiteMenu->setObjectName(QStringLiteral("mnuOptionsSite"));
    m.optionsSiteMenu->setToolTipsVisible(true);
    m.optionsPagesMenu = options->addMenu(QObject::tr("Marketplace &Pages"));
    m.optionsPagesMenu->setObjectName(QStringLiteral("mnuOptionsPages"));
    auto *pageSets = oneOf(m.optionsPagesMenu, QActionGroup::ExclusionPolicy::Exclusive);
    m.optionsPagesClassic =
        addItem(m.optionsPagesMenu, "mnuOptionsPagesClassic", QObject::tr("&Classic Pages"));
    m.optionsPagesToday =
        addItem(m.optionsPagesMenu, "mnuOptionsPagesToday", QObject::tr("&Today's Pages"));
    for (QAction *item : {m.optionsPagesClassic, m.optionsPagesToday}) {
        item->setCheckable(true);
        pageSets->addAction(item);
    }
    m.optionsPagesClassic->setChecked(true);
    m.optionsKeepHistory =
        addItem(options, "mnuOptionsKeepHistory", QObject::tr("&Keep Member History"));
    m.optionsKeepHistory->setCheckable(true);
    m.optionsTellFavoriteChanges = addItem(options, "mnuOptionsTellFavoriteChanges",
                                           QObject::tr("&Tell Me When a Favorite Changes"));
    m.optionsTellFavoriteChanges->setCheckable(true);

    m.autoRefreshMenu = new QMenu(QObject::tr("Auto Refresh"), window);
    m.autoRefreshMenu->setObjectName(QStringLiteral("mnuAutoRefresh"));
    auto *optionsPeriods = oneOf(m.optionsRefreshMenu, QActionGroup::ExclusionPolicy::Exclusive);
    // The pop-up marks nothing until a period is chosen.
    auto *popupPeriods = oneOf(m.autoRefreshMenu, QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (size_t i = 0; i < std::size(refreshItems); ++i) {
        const RefreshItem &item = refreshItems[i];
        m.optionsRefreshItems[i] =
            addItem(m.optionsRefreshMenu, item.optionsName, QObject::tr(item.optionsCaption));
        optionsPeriods->addAction(m.optionsRefreshItems[i])->setCheckable(true);
        m.autoRefreshItems[i] =
            addItem(m.autoRefreshMenu, item.popupName, QObject::tr(item.popupCaption));
        popupPeriods->addAction(m.autoRefreshItems[i])->setCheckable(true);
    }
    m.optionsRefreshItems[0]->setChecked(true);

    m.flagsMenu = new QMenu(QObject::tr("Flag Menu"), window);
    m.flagsMenu->setObjectName(QStringLiteral("mnuFlags"));
    auto *optionsSites = oneOf(m.optionsSiteMenu, QActionGroup::ExclusionPolicy::Exclusive);
    // The flag's menu marks a site only once one was chosen there.
    auto *flagSites = oneOf(m.flagsMenu, QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const QList<Site> &sites = Sites::all();
    for (int i = 0; i < sites.size(); ++i) {
        const Site &site = sites.at(i);
        QAction *optionsItem = m.optionsSiteMenu->addAction(site.optionsCaption);
        optionsItem->setObjectName(QStringLiteral("mnuOptionsSite") + site.key);
        optionsSites->addAction(optionsItem)->setCheckable(true);
        if (site.todayHost.isEmpty())
            optionsItem->setToolTip(QObject::tr("%1 has no marketplace of its own today: its "
                                                "pages are always the classic ones.")
                                        .arg(site.flagCaption));
        m.optionsSiteItems[static_cast<size_t>(i)] = optionsItem;
        QAction *flagItem = m.flagsMenu->addAction(site.flagCaption);
        flagItem->setObjectName(QStringLiteral("mnuFlags") + site.key);
        flagSites->addAction(flagItem)->setCheckable(true);
        m.flagsItems[static_cast<size_t>(i)] = flagItem;
    }
    m.optionsSiteItems[0]->setChecked(true);

    QMenu *help = addMenu(bar, "mnuHelp", QObject::tr("&Help"));
    m.helpContents = addItem(help, "mnuHelpContents", QObject::tr("&Contents"),
                             QKeySequence(QStringLiteral("F1")));
    m.helpHomePage = addItem(help, "mnuHelpTessaly", QObject::tr("&Tessaly Homepage"));
    m.helpSendFeedback = addItem(help, "mnuHelpSendFeedback", QObject::tr("&Send Feedback"));
    help->addSeparator();
    m.helpAbout = addItem(help, "mnuHelpAbout", QObject::tr("&About Lookwell Pro"));
    return m;
}
