#include "TabPages.h"

#include "BrowserTab.h"

#include <QCoreApplication>
#include <QTabWidget>

namespace {
const BrowserTab::Design pageDesigns[TabCount] = {
    {QT_TRANSLATE_NOOP("TabPages", "&Seller History"), "SellerPage", "WebBrowserSeller",
     "tbToolbarSeller", "picSellerStar", "SellerHint", false,
     QT_TRANSLATE_NOOP("TabPages", "Seller History"),
     QT_TRANSLATE_NOOP("TabPages", "Print Seller History Tab")},
    {QT_TRANSLATE_NOOP("TabPages", "&Bidder History"), "BidderPage", "WebBrowserBidder",
     "tbToolbarBidder", "picBidderStar", "BidderHint", false,
     QT_TRANSLATE_NOOP("TabPages", "Bidder History"),
     QT_TRANSLATE_NOOP("TabPages", "Print Bidder History Tab")},
    {QT_TRANSLATE_NOOP("TabPages", "&Feedback &Received"), "FeedbackPage", "WebBrowserFeedback",
     "tbToolbarFeedback", "picFeedbackStar", "FeedbackHint", false,
     QT_TRANSLATE_NOOP("TabPages", "Feedback Received"),
     QT_TRANSLATE_NOOP("TabPages", "Print Feedback Received Tab")},
    {QT_TRANSLATE_NOOP("TabPages", "Feedback &Left for Others"), "FeedbackLeftPage",
     "WebBrowserFeedbackGiven", "tbToolbarFeedbackGiven", "picFeedbackGivenStar",
     "FeedbackGivenHint", false, QT_TRANSLATE_NOOP("TabPages", "Feedback Left for Others"),
     QT_TRANSLATE_NOOP("TabPages", "Print Feedback Left for Others Tab")},
    {QT_TRANSLATE_NOOP("TabPages", "eBay Ho&me"), "HomePage", "WebBrowserHome", "tbToolbarHome",
     "picHomeStar", nullptr, true, QT_TRANSLATE_NOOP("TabPages", "eBay Home"),
     QT_TRANSLATE_NOOP("TabPages", "Print eBay Home Tab")},
};

QString tr(const char *text)
{
    return QCoreApplication::translate("TabPages", text);
}
} // namespace

TabList buildTabPages(QWidget *central, const BrowserFactory &createBrowser)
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
    return TabList(widget, tabs);
}
