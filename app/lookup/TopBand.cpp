#include "TopBand.h"

#include "Sites.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {
QAction *addButton(QToolBar *toolbar, const char *key, const QString &caption,
                   const QString &tooltip, const QString &icon)
{
    QAction *action = toolbar->addAction(QIcon(icon), caption);
    action->setObjectName(QString::fromLatin1(key));
    action->setToolTip(tooltip);
    return action;
}

void addDropDown(QToolBar *toolbar, QAction *button, QMenu *menu)
{
    button->setMenu(menu);
    if (auto *toolButton = qobject_cast<QToolButton *>(toolbar->widgetForAction(button)))
        toolButton->setPopupMode(QToolButton::MenuButtonPopup);
}

QFrame *makeLine(QWidget *parent, const char *name, const QColor &colour)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}
} // namespace

void buildTopBand(QWidget *central, MainControls &c)
{
    c.tbLookwell = new QToolBar(central);
    c.tbLookwell->setObjectName(QStringLiteral("tbLookwell"));
    c.tbLookwell->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    c.tbLookwell->setIconSize(QSize(16, 16));
    addButton(c.tbLookwell, "Email", QObject::tr("Email      "),
              QObject::tr("Send email through eBay."), QStringLiteral(":/toolbar/email.png"));
    QAction *favorite = addButton(c.tbLookwell, "Favorite", QObject::tr("Favorite  "),
                                  QObject::tr("Add this user to your favorites."),
                                  QStringLiteral(":/toolbar/favorite.png"));
    favorite->setEnabled(false);
    addButton(c.tbLookwell, "Favorites", QObject::tr("Favorites  "),
              QObject::tr("View your favorites list."), QStringLiteral(":/toolbar/favorites.png"));
    addButton(c.tbLookwell, "Minimize", QObject::tr("Toolbar   "),
              QObject::tr("Minimize Lookwell into a small floating toolbar."),
              QStringLiteral(":/toolbar/minimize.png"));
    QAction *refresh = addButton(c.tbLookwell, "Refresh", QObject::tr("Refresh  "),
                                 QObject::tr("Refresh now or choose refresh interval from list."),
                                 QStringLiteral(":/toolbar/refresh.png"));
    const Site &mainSite = Sites::mainSite();
    QAction *site = addButton(c.tbLookwell, "Site", mainSite.siteButtonCaption,
                              QObject::tr("Choose which eBay site to use."), mainSite.flagPicture);

    auto *refreshMenu = new QMenu(c.tbLookwell);
    refreshMenu->setObjectName(QStringLiteral("tbLookwellRefreshMenu"));
    const std::pair<const char *, const char *> refreshEntries[] = {
        {"OFF", QT_TR_NOOP("Auto-Refresh OFF")},
        {"10Seconds", QT_TR_NOOP("Every 10 Seconds")},
        {"30Seconds", QT_TR_NOOP("Every 30 Seconds")},
        {"1Minute", QT_TR_NOOP("Every Minute")},
        {"5Minutes", QT_TR_NOOP("Every 5 Minutes")},
        {"15Minutes", QT_TR_NOOP("Every 15 Minutes")},
        {"30Minutes", QT_TR_NOOP("Every 30 Minutes")},
        {"1Hour", QT_TR_NOOP("Every Hour")},
    };
    for (const auto &[key, text] : refreshEntries)
        refreshMenu->addAction(QObject::tr(text))->setObjectName(QString::fromLatin1(key));
    addDropDown(c.tbLookwell, refresh, refreshMenu);

    auto *siteMenu = new QMenu(c.tbLookwell);
    siteMenu->setObjectName(QStringLiteral("tbLookwellSiteMenu"));
    for (const Site &entry : Sites::all())
        siteMenu->addAction(QIcon(entry.flagPicture), entry.flagCaption)
            ->setObjectName(entry.toolbarKey);
    addDropDown(c.tbLookwell, site, siteMenu);

    c.linGrey = makeLine(central, "linGrey",
                         central->palette().color(QPalette::Disabled, QPalette::WindowText));
    c.linWhite = makeLine(central, "linWhite", Qt::white);

    c.lblUserID = new QLabel(QObject::tr("&User ID:"), central);
    c.lblUserID->setObjectName(QStringLiteral("lblUserID"));
    c.cmbUserID = new QComboBox(central);
    c.cmbUserID->setObjectName(QStringLiteral("cmbUserID"));
    c.cmbUserID->setEditable(true);
    c.cmbUserID->setInsertPolicy(QComboBox::NoInsert);
    // Completion is the window's own business, typed text stays as typed.
    c.cmbUserID->setCompleter(nullptr);
    c.cmbUserID->setToolTip(QObject::tr("Enter a valid eBay user ID"));
    c.lblUserID->setBuddy(c.cmbUserID);

    c.Picture1 = new QFrame(central);
    c.Picture1->setObjectName(QStringLiteral("Picture1"));
    c.tbCheck = new QToolBar(c.Picture1);
    c.tbCheck->setObjectName(QStringLiteral("tbCheck"));
    c.tbCheck->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    c.tbCheck->setIconSize(QSize(16, 16));
    QAction *check = addButton(c.tbCheck, "Check", QObject::tr("Check   "),
                               QObject::tr("View all information about an eBay user."),
                               QStringLiteral(":/toolbar/check.png"));
    check->setEnabled(false);

    c.lblRefresh = new QLabel(QObject::tr("Refreshing:"), central);
    c.lblRefresh->setObjectName(QStringLiteral("lblRefresh"));
    c.lblOnOff = new QLabel(QObject::tr("OFF"), central);
    c.lblOnOff->setObjectName(QStringLiteral("lblOnOff"));
    c.lblOnOff->setContextMenuPolicy(Qt::CustomContextMenu);

    c.picFlag = new QLabel(central);
    c.picFlag->setObjectName(QStringLiteral("picFlag"));
    c.picFlag->setAlignment(Qt::AlignCenter);
    c.picFlag->setPixmap(QIcon(mainSite.flagPicture).pixmap(QSize(28, 20)));
    c.picFlag->setContextMenuPolicy(Qt::CustomContextMenu);
}
