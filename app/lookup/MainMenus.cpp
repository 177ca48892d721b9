#include "MainMenus.h"

#include "Sites.h"

#include <QAction>
#include <QActionGroup>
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
    m.mnuFileNew =
        addItem(file, "mnuFileNew", QObject::tr("&New"), QKeySequence(QStringLiteral("Ctrl+N")));
    m.mnuFilePrint = addItem(file, "mnuFilePrint", QObject::tr("&Print"),
                             QKeySequence(QStringLiteral("Ctrl+P")));
    m.mnuFilePrintAll = addItem(file, "mnuFilePrintAll", QObject::tr("Print &All"),
                                QKeySequence(QStringLiteral("Ctrl+A")));
    file->addSeparator();
    m.mnuFileExit = addItem(file, "mnuFileExit", QObject::tr("E&xit"));

    QMenu *edit = addMenu(bar, "mnuEdit", QObject::tr("&Edit"));
    m.mnuEditCut =
        addItem(edit, "mnuEditCut", QObject::tr("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")));
    m.mnuEditCopy =
        addItem(edit, "mnuEditCopy", QObject::tr("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
    m.mnuEditPaste = addItem(edit, "mnuEditPaste", QObject::tr("&Paste"),
                             QKeySequence(QStringLiteral("Ctrl+V")));
    edit->addSeparator();
    m.mnuEditFind = addItem(edit, "mnuEditFind", QObject::tr("&Find (on current page)"),
                            QKeySequence(QStringLiteral("Ctrl+F")));

    QMenu *navigate = addMenu(bar, "mnuNavigate", QObject::tr("&Navigate"));
    m.mnuNavigateBack = addItem(navigate, "mnuNavigateBack", QObject::tr("&Back"));
    m.mnuNavigateForward = addItem(navigate, "mnuNavigateForward", QObject::tr("&Forward"));
    m.mnuNavigateStop = addItem(navigate, "mnuNavigateStop", QObject::tr("&Stop"));
    m.mnuNavigateCurrentTab =
        addItem(navigate, "mnuNavigateCurrentTab", QObject::tr("Current Tab"));
    m.mnuNavigateRefreshCurrent =
        addItem(navigate, "mnuNavigateRefreshCurrent", QObject::tr("Refresh Current Tab"));
    m.mnuNavigateRefreshAll =
        addItem(navigate, "mnuNavigateRefreshAll", QObject::tr("&Refresh All Pages"));

    QMenu *tools = addMenu(bar, "mnuTools", QObject::tr("&Tools"));
    m.mnuToolsCheck = addItem(tools, "mnuToolsCheck", QObject::tr("&Check User"));
    m.mnuToolsCheck->setEnabled(false);
    m.mnuToolsEmailUser = addItem(tools, "mnuToolsEmailUser", QObject::tr("&Email User"));
    tools->addSeparator();
    m.mnuFavoritesAdd = addItem(tools, "mnuFavoritesAdd", QObject::tr("&Add to Favorites"));
    m.mnuFavoritesAdd->setEnabled(false);
    m.mnuFavoritesOrganize = addItem(tools, "mnuFavoritesOrganize", QObject::tr("&View Favorites"));
    tools->addSeparator();
    m.mnuToolsToolbar = addItem(tools, "mnuToolsToolbar", QObject::tr("&Lookwell Toolbar"));

    QMenu *options = addMenu(bar, "mnuOptions", QObject::tr("&Options"));
    m.mnuOptionsSaveCurrentSettings =
        addItem(options, "mnuOptionsSaveCurrentSettings", QObject::tr("&Save Current Settings"));
    m.mnuOptionsRestoreDefaults =
        addItem(options, "mnuOptionsRestoreDefaults", QObject::tr("Restore &Default Settings"));
    options->addSeparator();
    m.mnuOptionsRefresh = options->addMenu(QObject::tr("&Refresh Pages Every"));
    m.mnuOptionsRefresh->setObjectName(QStringLiteral("mnuOptionsRefresh"));
    m.mnuOptionsSite = options->addMenu(QObject::tr("&Choose eBay Site"));
    m.mnuOptionsSite->setObjectName(QStringLiteral("mnuOptionsSite"));

    m.mnuAutoRefresh = new QMenu(QObject::tr("Auto Refresh"), window);
    m.mnuAutoRefresh->setObjectName(QStringLiteral("mnuAutoRefresh"));
    for (size_t i = 0; i < std::size(refreshItems); ++i) {
        const RefreshItem &item = refreshItems[i];
        m.mnuOptionsRefreshItems[i] =
            addItem(m.mnuOptionsRefresh, item.optionsName, QObject::tr(item.optionsCaption));
        m.mnuOptionsRefreshItems[i]->setCheckable(true);
        m.mnuAutoRefreshItems[i] =
            addItem(m.mnuAutoRefresh, item.popupName, QObject::tr(item.popupCaption));
        m.mnuAutoRefreshItems[i]->setCheckable(true);
    }
    m.mnuOptionsRefreshItems[0]->setChecked(true);

    m.mnuFlags = new QMenu(QObject::tr("Flag Menu"), window);
    m.mnuFlags->setObjectName(QStringLiteral("mnuFlags"));
    const QList<Site> &sites = Sites::all();
    for (int i = 0; i < sites.size(); ++i) {
        const Site &site = sites.at(i);
        QAction *optionsItem = m.mnuOptionsSite->addAction(site.optionsCaption);
        optionsItem->setObjectName(QStringLiteral("mnuOptionsSite") + site.key);
        optionsItem->setCheckable(true);
        m.mnuOptionsSiteItems[static_cast<size_t>(i)] = optionsItem;
        QAction *flagItem = m.mnuFlags->addAction(site.flagCaption);
        flagItem->setObjectName(QStringLiteral("mnuFlags") + site.key);
        flagItem->setCheckable(true);
        m.mnuFlagsItems[static_cast<size_t>(i)] = flagItem;
    }
    m.mnuOptionsSiteItems[0]->setChecked(true);

    QMenu *help = addMenu(bar, "mnuHelp", QObject::tr("&Help"));
    m.mnuHelpContents = addItem(help, "mnuHelpContents", QObject::tr("&Contents"));
    m.mnuHelpTessaly = addItem(help, "mnuHelpTessaly", QObject::tr("&Tessaly Homepage"));
    m.mnuHelpSendFeedback = addItem(help, "mnuHelpSendFeedback", QObject::tr("&Send Feedback"));
    help->addSeparator();
    m.mnuHelpAbout = addItem(help, "mnuHelpAbout", QObject::tr("&About Lookwell Pro"));
    return m;
}
