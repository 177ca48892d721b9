#include "TabPages.h"

#include "BrowserTab.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
const BrowserTab::Design pageDesigns[TabCount] = {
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
} // namespace

void buildTabPages(QWidget *central, MainControls &c, const BrowserFactory &createBrowser)
{
    auto *widget = new QTabWidget(central);
    widget->setObjectName(QStringLiteral("SSTab1"));
    // Should the tabs not fit after all (a larger font later on), arrows reach the others.
    widget->setUsesScrollButtons(true);

    TabList::Tabs tabs{};
    for (int i = 0; i < TabCount; ++i) {
        const BrowserTab::Design &design = pageDesigns[i];
        auto *tab = new BrowserTab(design, createBrowser);
        tabs[static_cast<size_t>(i)] = tab;
        widget->addTab(tab, tr(design.caption));
    }
    c.tabs = TabList(widget, tabs);

    QWidget *home = c.tabs.tab(HomeTab);
    c.addressEdit = new QLineEdit(home);
    c.addressEdit->setObjectName(QStringLiteral("txtAddress"));
    c.goButton = new QPushButton(tr(QT_TRANSLATE_NOOP("TabPages", "&Go")), home);
    c.goButton->setObjectName(QStringLiteral("cmdGo"));
    c.goButton->setToolTip(
        tr(QT_TRANSLATE_NOOP("TabPages", "Go to the web page address in the box to the left.")));
}
