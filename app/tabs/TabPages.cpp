#include "TabPages.h"

#include "HintBar.h"
#include "WebBrowser.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

namespace {
struct PageDesign
{
    const char *caption;
    const char *pageName;
    const char *browserName;
    const char *toolbarName;
    const char *starName;
    const char *hintName;
    const char *homeTooltip;
    const char *printTooltip;
};

const PageDesign pageDesigns[TabCount] = {
    {QT_TRANSLATE_NOOP("TabPages", "&Seller History"), "SellerPage", "WebBrowserSeller",
     "tbToolbarSeller", "picSellerStar", "SellerHint",
     QT_TRANSLATE_NOOP("TabPages", "Seller History"),
     QT_TRANSLATE_NOOP("TabPages", "Print Seller History Tab")},
    {QT_TRANSLATE_NOOP("TabPages", "&Bidder History"), "BidderPage", "WebBrowserBidder",
     "tbToolbarBidder", "picBidderStar", "BidderHint",
     QT_TRANSLATE_NOOP("TabPages", "Bidder History"),
     QT_TRANSLATE_NOOP("TabPages", "Print Bidder History Tab")},
    {QT_TRANSLATE_NOOP("TabPages", "&Feedback &Received"), "FeedbackPage", "WebBrowserFeedback",
     "tbToolbarFeedback", "picFeedbackStar", "FeedbackHint",
     QT_TRANSLATE_NOOP("TabPages", "Feedback Received"),
     QT_TRANSLATE_NOOP("TabPages", "Print Feedback Received Tab")},
    {QT_TRANSLATE_NOOP("TabPages", "Feedback &Left for Others"), "FeedbackLeftPage",
     "WebBrowserFeedbackGiven", "tbToolbarFeedbackGiven", "picFeedbackGivenStar",
     "FeedbackGivenHint", QT_TRANSLATE_NOOP("TabPages", "Feedback Left for Others"),
     QT_TRANSLATE_NOOP("TabPages", "Print Feedback Left for Others Tab")},
    {QT_TRANSLATE_NOOP("TabPages", "eBay Ho&me"), "HomePage", "WebBrowserHome", "tbToolbarHome",
     "picHomeStar", nullptr, QT_TRANSLATE_NOOP("TabPages", "eBay Home"),
     QT_TRANSLATE_NOOP("TabPages", "Print eBay Home Tab")},
};

QString tr(const char *text)
{
    return QCoreApplication::translate("TabPages", text);
}

QToolBar *buildNavigationToolbar(QWidget *page, const PageDesign &design)
{
    auto *toolbar = new QToolBar(page);
    toolbar->setObjectName(QString::fromLatin1(design.toolbarName));
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Six buttons in the designed width: no extension arrow.
    toolbar->setStyleSheet(
        QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } QToolButton { padding: 1px; }"));
    const struct
    {
        const char *key;
        QString tooltip;
        const char *icon;
    } buttons[] = {
        {"Back", tr(QT_TRANSLATE_NOOP("TabPages", "Back")), ":/navigation/back.png"},
        {"Forward", tr(QT_TRANSLATE_NOOP("TabPages", "Forward")), ":/navigation/forward.png"},
        {"Stop", tr(QT_TRANSLATE_NOOP("TabPages", "Stop")), ":/navigation/stop.png"},
        {"Home", tr(design.homeTooltip), ":/navigation/home.png"},
        {"Refresh", tr(QT_TRANSLATE_NOOP("TabPages", "Refresh")), ":/navigation/refresh.png"},
        {"Print", tr(design.printTooltip), ":/navigation/print.png"},
    };
    for (const auto &button : buttons) {
        QAction *action =
            toolbar->addAction(QIcon(QString::fromLatin1(button.icon)), button.tooltip);
        action->setObjectName(QString::fromLatin1(button.key));
        action->setToolTip(button.tooltip);
    }
    return toolbar;
}
} // namespace

void buildTabPages(QWidget *central, MainControls &c, const BrowserFactory &createBrowser)
{
    c.tabWidget = new QTabWidget(central);
    c.tabWidget->setObjectName(QStringLiteral("SSTab1"));
    // Should the tabs not fit after all (a larger font later on), arrows reach the others.
    c.tabWidget->setUsesScrollButtons(true);

    for (int i = 0; i < TabCount; ++i) {
        const PageDesign &design = pageDesigns[i];
        TabPage &tab = c.tabs[static_cast<size_t>(i)];
        tab.page = new QWidget;
        tab.page->setObjectName(QString::fromLatin1(design.pageName));
        c.tabWidget->addTab(tab.page, tr(design.caption));

        tab.toolbar = buildNavigationToolbar(tab.page, design);

        tab.marker = new QLabel(tab.page);
        tab.marker->setObjectName(QString::fromLatin1(design.starName));
        tab.marker->setAlignment(Qt::AlignCenter);
        tab.marker->setPixmap(QPixmap(QStringLiteral(":/markers/star-idle.png")));
        // A marker only shows the load; it is no stop for the keyboard.
        tab.marker->setFocusPolicy(Qt::NoFocus);

        if (design.hintName) {
            tab.hintBar = new HintBar(tab.page);
            tab.hintBar->setObjectName(QString::fromLatin1(design.hintName));
        }

        tab.browser = createBrowser(tab.page);
        tab.browser->setObjectName(QString::fromLatin1(design.browserName));
        tab.browser->widget()->setObjectName(QString::fromLatin1(design.browserName) +
                                             QStringLiteral("View"));
    }

    QWidget *home = c.tabs[HomeTab].page;
    c.addressEdit = new QLineEdit(home);
    c.addressEdit->setObjectName(QStringLiteral("txtAddress"));
    c.goButton = new QPushButton(tr(QT_TRANSLATE_NOOP("TabPages", "&Go")), home);
    c.goButton->setObjectName(QStringLiteral("cmdGo"));
    c.goButton->setToolTip(
        tr(QT_TRANSLATE_NOOP("TabPages", "Go to the web page address in the box to the left.")));
}
