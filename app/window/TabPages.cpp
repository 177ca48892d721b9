#include "TabPages.h"

#include "BrowserTab.h"
#include "LookupTab.h"
#include "OptionRowBuilder.h"

#include <QCoreApplication>
#include <QTabWidget>

namespace {
const LookupTab::Design lookupDesigns[HomeTab] = {
    {{QT_TRANSLATE_NOOP("TabPages", "&Seller History"),
      "SellerPage",
      "WebBrowserSeller",
      "tbToolbarSeller",
      "picSellerStar",
      false,
      QT_TRANSLATE_NOOP("TabPages", "Seller History"),
      QT_TRANSLATE_NOOP("TabPages", "Print Seller History Tab"),
      {QT_TRANSLATE_NOOP("TabSet", "Seller History Tab"),
       QT_TRANSLATE_NOOP("TabSet", "&Print Seller History"),
       QT_TRANSLATE_NOOP("TabSet", "&Go to Seller History"),
       QT_TRANSLATE_NOOP("TabSet", "Refre&sh Seller History Tab")}},
     "SellerHint",
     {MarketPage::Seller, MarketPage::Seller, nullptr},
     &OptionRowBuilder::seller},
    {{QT_TRANSLATE_NOOP("TabPages", "&Bidder History"),
      "BidderPage",
      "WebBrowserBidder",
      "tbToolbarBidder",
      "picBidderStar",
      false,
      QT_TRANSLATE_NOOP("TabPages", "Bidder History"),
      QT_TRANSLATE_NOOP("TabPages", "Print Bidder History Tab"),
      {QT_TRANSLATE_NOOP("TabSet", "Bidder History Tab"),
       QT_TRANSLATE_NOOP("TabSet", "&Print Bidder History"),
       QT_TRANSLATE_NOOP("TabSet", "&Go to Bidder History"),
       QT_TRANSLATE_NOOP("TabSet", "Refre&sh Bidder History Tab")}},
     "BidderHint",
     {MarketPage::Bidder, MarketPage::Bidder, nullptr},
     &OptionRowBuilder::bidder},
    {{QT_TRANSLATE_NOOP("TabPages", "Feedback &Received"),
      "FeedbackPage",
      "WebBrowserFeedback",
      "tbToolbarFeedback",
      "picFeedbackStar",
      false,
      QT_TRANSLATE_NOOP("TabPages", "Feedback Received"),
      QT_TRANSLATE_NOOP("TabPages", "Print Feedback Received Tab"),
      {QT_TRANSLATE_NOOP("TabSet", "Feedback Tab"),
       QT_TRANSLATE_NOOP("TabSet", "&Print Feedback Received"),
       QT_TRANSLATE_NOOP("TabSet", "&Go to Feedback"),
       QT_TRANSLATE_NOOP("TabSet", "Refre&sh Feedback Tab")}},
     "FeedbackHint",
     {MarketPage::FeedbackReceived, MarketPage::NegativeFeedback,
      &LookupAddresses::negFeedbackAddress},
     &OptionRowBuilder::feedback},
    {{QT_TRANSLATE_NOOP("TabPages", "Feedback &Left for Others"),
      "FeedbackLeftPage",
      "WebBrowserFeedbackGiven",
      "tbToolbarFeedbackGiven",
      "picFeedbackGivenStar",
      false,
      QT_TRANSLATE_NOOP("TabPages", "Feedback Left for Others"),
      QT_TRANSLATE_NOOP("TabPages", "Print Feedback Left for Others Tab"),
      {QT_TRANSLATE_NOOP("TabSet", "Feedback Left for Others Tab"),
       QT_TRANSLATE_NOOP("TabSet", "&Print Feedback Left for Others"),
       QT_TRANSLATE_NOOP("TabSet", "&Go to Feedback Left for Others"),
       QT_TRANSLATE_NOOP("TabSet", "Refre&sh Feedback Left for Others Tab")}},
     "FeedbackGivenHint",
     {MarketPage::FeedbackLeft, MarketPage::NegativeFeedbackLeft,
      &LookupAddresses::negFeedbackLeftAddress},
     &OptionRowBuilder::feedbackLeft},
};

const BrowserTab::Design homeDesign = {
    QT_TRANSLATE_NOOP("TabPages", "eBay Ho&me"),
    "HomePage",
    "WebBrowserHome",
    "tbToolbarHome",
    "picHomeStar",
    true,
    QT_TRANSLATE_NOOP("TabPages", "eBay Home"),
    QT_TRANSLATE_NOOP("TabPages", "Print eBay Home Tab"),
    {QT_TRANSLATE_NOOP("TabSet", "eBay Home Tab"),
     QT_TRANSLATE_NOOP("TabSet", "Print eBay Home Page Tab"),
     QT_TRANSLATE_NOOP("TabSet", "&eBay Home Page"),
     QT_TRANSLATE_NOOP("TabSet", "Refre&sh eBay Home Page Tab")}};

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
    for (int i = 0; i < HomeTab; ++i) {
        const LookupTab::Design &design = lookupDesigns[i];
        auto *tab = new LookupTab(design, createBrowser);
        tabs[static_cast<size_t>(i)] = tab;
        widget->addTab(tab, tr(design.page.caption));
    }
    auto *home = new BrowserTab(homeDesign, createBrowser);
    tabs[HomeTab] = home;
    widget->addTab(home, tr(homeDesign.caption));
    // Every page starts at the same height, below the highest row of any tab: a tab switch
    // moves no page up or down.
    int rowHeight = 0;
    for (BrowserTab *tab : tabs) {
        // Measured as shown: the toolbars' style sheets apply on polish.
        tab->ensurePolished();
        rowHeight = qMax(rowHeight, tab->rowHeightHint());
    }
    for (BrowserTab *tab : tabs)
        tab->setRowHeight(rowHeight);
    // The Bidder tab comes first whenever every page is acted on.
    return TabList(widget, tabs, {BidderTab, SellerTab, FeedbackTab, FeedbackLeftTab, HomeTab});
}
