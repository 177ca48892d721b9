#include "TopBand.h"

#include "SiteSelection.h"

#include "MemberCard.h"

#include "AutoRefresh.h"
#include "MainToolbar.h"
#include "OneOfGroup.h"
#include "Sites.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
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

// A tool button draws its caption without the spaces it ends with, which the captions use to
// keep the buttons wide; the button keeps room for the widest caption it shows, spaces included,
// so its width does not change with the caption.
void reserveCaptionWidth(QToolBar *toolbar, QAction *button, const QStringList &captions)
{
    auto *toolButton = qobject_cast<QToolButton *>(toolbar->widgetForAction(button));
    if (!toolButton)
        return;
    const QFontMetrics metrics = toolButton->fontMetrics();
    // Measured the way the button measures its own caption, plus the spaces at the end.
    auto captionWidth = [&metrics](const QString &caption) {
        qsizetype end = caption.size();
        while (end > 0 && caption.at(end - 1).isSpace())
            --end;
        return metrics.size(Qt::TextShowMnemonic, caption.left(end)).width() +
               metrics.horizontalAdvance(caption.mid(end));
    };
    const int aroundText = toolButton->sizeHint().width() -
                           metrics.size(Qt::TextShowMnemonic, toolButton->text()).width();
    int widest = 0;
    for (const QString &caption : captions)
        widest = qMax(widest, captionWidth(caption));
    toolButton->setMinimumWidth(aroundText + widest);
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

TopBand buildTopBand(QWidget *central)
{
    TopBand band;
    band.mainToolbar = new QToolBar(central);
    band.mainToolbar->setObjectName(QStringLiteral("tbLookwell"));
    band.mainToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    band.mainToolbar->setIconSize(QSize(16, 16));
    MainToolbarActions &actions = band.actions;
    actions.email =
        addButton(band.mainToolbar, "Email", QObject::tr("Email      "),
                  QObject::tr("Send email through eBay."), QStringLiteral(":/toolbar/email.png"));
    QAction *favorite = addButton(band.mainToolbar, "Favorite", QObject::tr("Favorite  "),
                                  QObject::tr("Add this user to your favorites."),
                                  QStringLiteral(":/toolbar/favorite.png"));
    favorite->setEnabled(false);
    actions.favorite = favorite;
    actions.favorites = addButton(band.mainToolbar, "Favorites", QObject::tr("Favorites  "),
                                  QObject::tr("View your favorites list."),
                                  QStringLiteral(":/toolbar/favorites.png"));
    actions.minimize = addButton(band.mainToolbar, "Minimize", QObject::tr("Toolbar   "),
                                 QObject::tr("Minimize Lookwell into a small floating toolbar."),
                                 QStringLiteral(":/toolbar/minimize.png"));
    QAction *refresh = addButton(band.mainToolbar, "Refresh", QObject::tr("Refresh  "),
                                 QObject::tr("Refresh now or choose refresh interval from list."),
                                 QStringLiteral(":/toolbar/refresh.png"));
    const Site &mainSite = Sites::mainSite();
    QAction *site = addButton(band.mainToolbar, "Site", mainSite.siteButtonCaption,
                              QObject::tr("Choose which eBay site to use."), mainSite.flagPicture);
    actions.refresh = refresh;
    actions.site = site;

    auto *refreshMenu = new QMenu(band.mainToolbar);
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
    auto *periods = oneOf(refreshMenu, QActionGroup::ExclusionPolicy::Exclusive);
    size_t item = 0;
    for (const auto &[key, text] : refreshEntries) {
        QAction *entry = refreshMenu->addAction(QObject::tr(text));
        entry->setObjectName(QString::fromLatin1(key));
        periods->addAction(entry)->setCheckable(true);
        actions.refreshItems.at(item++) = entry;
    }
    addDropDown(band.mainToolbar, refresh, refreshMenu);

    auto *siteMenu = new QMenu(band.mainToolbar);
    siteMenu->setObjectName(QStringLiteral("tbLookwellSiteMenu"));
    auto *sites = oneOf(siteMenu, QActionGroup::ExclusionPolicy::Exclusive);
    item = 0;
    for (const Site &entry : Sites::all()) {
        QAction *siteItem = siteMenu->addAction(QIcon(entry.flagPicture), entry.flagCaption);
        siteItem->setObjectName(entry.toolbarKey);
        sites->addAction(siteItem)->setCheckable(true);
        actions.siteItems.at(item++) = siteItem;
    }
    addDropDown(band.mainToolbar, site, siteMenu);

    for (QAction *button : band.mainToolbar->actions())
        reserveCaptionWidth(band.mainToolbar, button, {button->text()});
    QStringList siteCaptions;
    for (const Site &entry : Sites::all())
        siteCaptions << entry.siteButtonCaption
                     << MainToolbar::siteDropDownCaption(entry.toolbarKey);
    reserveCaptionWidth(band.mainToolbar, site, siteCaptions);
    reserveCaptionWidth(band.mainToolbar, refresh, AutoRefresh::buttonCaptions());

    band.greyLine = makeLine(central, "linGrey",
                             central->palette().color(QPalette::Disabled, QPalette::WindowText));
    band.whiteLine = makeLine(central, "linWhite", Qt::white);

    band.userIdLabel = new QLabel(QObject::tr("&User ID:"), central);
    band.userIdLabel->setObjectName(QStringLiteral("lblUserID"));
    band.userIdBox = new QComboBox(central);
    band.userIdBox->setObjectName(QStringLiteral("cmbUserID"));
    band.userIdBox->setEditable(true);
    band.userIdBox->setInsertPolicy(QComboBox::NoInsert);
    // Completion is the window's own business, typed text stays as typed.
    band.userIdBox->setCompleter(nullptr);
    band.userIdBox->setToolTip(QObject::tr("Enter a valid eBay user ID"));
    band.userIdLabel->setBuddy(band.userIdBox);

    band.checkFrame = new QFrame(central);
    band.checkFrame->setObjectName(QStringLiteral("Picture1"));
    band.checkToolbar = new QToolBar(band.checkFrame);
    band.checkToolbar->setObjectName(QStringLiteral("tbCheck"));
    band.checkToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    band.checkToolbar->setIconSize(QSize(16, 16));
    QAction *check = addButton(band.checkToolbar, "Check", QObject::tr("Check   "),
                               QObject::tr("View all information about an eBay user."),
                               QStringLiteral(":/toolbar/check.png"));
    check->setEnabled(false);
    actions.check = check;
    reserveCaptionWidth(band.checkToolbar, check, {check->text()});

    band.refreshLabel = new QLabel(QObject::tr("Refreshing:"), central);
    band.refreshLabel->setObjectName(QStringLiteral("lblRefresh"));
    band.refreshStateLabel = new QLabel(QObject::tr("OFF"), central);
    band.refreshStateLabel->setObjectName(QStringLiteral("lblOnOff"));
    band.refreshStateLabel->setContextMenuPolicy(Qt::CustomContextMenu);

    band.flagLabel = new QLabel(central);
    band.flagLabel->setObjectName(QStringLiteral("picFlag"));
    band.flagLabel->setAlignment(Qt::AlignCenter);
    band.flagLabel->setPixmap(QIcon(mainSite.flagPicture).pixmap(QSize(28, 20)));
    band.flagLabel->setContextMenuPolicy(Qt::CustomContextMenu);
    band.flagLabel->setToolTip(SiteSelection::flagToolTip(mainSite));
    band.memberCard = new MemberCard(central);
    return band;
}
