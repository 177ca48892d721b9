#include "Navigation.h"

#include "CompleteUrl.h"
#include "Hosts.h"
#include "LookupPages.h"
#include "MainControls.h"
#include "MainState.h"
#include "SiteSelection.h"
#include "WebBrowser.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>

Navigation::Navigation(MainControls &controls, MainState &state, LookupPages &pages,
                       SiteSelection &sites, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_state(state)
    , m_pages(pages)
    , m_sites(sites)
{
    for (TabPage &tab : m_controls.tabs) {
        connect(tab.toolbar, &QToolBar::actionTriggered, this,
                [this](QAction *button) { OnNavigateBar(button->objectName()); });
    }
    const MainMenuActions &m = m_controls.menus;
    const std::pair<QAction *, const char *> menuCommands[] = {
        {m.mnuNavigateBack, "Back"},
        {m.mnuNavigateForward, "Forward"},
        {m.mnuNavigateStop, "Stop"},
        {m.mnuNavigateCurrentTab, "Home"},
        {m.mnuNavigateRefreshCurrent, "Refresh"},
        {m.mnuNavigateRefreshAll, "RefreshAll"},
    };
    for (const auto &[action, command] : menuCommands) {
        const QString word = QString::fromLatin1(command);
        connect(action, &QAction::triggered, this, [this, word] { OnNavigateBar(word); });
    }
    connect(m.mnuFilePrint, &QAction::triggered, this, &Navigation::printCurrentTab);
    connect(m.mnuFilePrintAll, &QAction::triggered, this, &Navigation::printAll);
    connect(m_controls.cmdGo, &QPushButton::clicked, this, &Navigation::go);
    m_controls.txtAddress->installEventFilter(this);
    connectBrowserEvents();
}

void Navigation::connectBrowserEvents()
{
    MainState &s = m_state;
    const std::pair<bool *, bool *> flags[TabCount] = {
        {&s.bSellerBack, &s.bSellerForward},     {&s.bBidderBack, &s.bBidderForward},
        {&s.bFeedbackBack, &s.bFeedbackForward}, {&s.bFeedbackLeftBack, &s.bFeedbackLeftForward},
        {&s.bHomeBack, &s.bHomeForward},
    };
    for (int i = 0; i < TabCount; ++i) {
        const auto [canGoBack, canGoForward] = flags[i];
        connect(m_controls.tabs[static_cast<size_t>(i)].browser, &WebBrowser::commandStateChange,
                this,
                [canGoBack = canGoBack, canGoForward = canGoForward](int command, bool enable) {
                    if (command == WebBrowser::NavigateForwardCommand)
                        *canGoForward = enable;
                    else if (command == WebBrowser::NavigateBackCommand)
                        *canGoBack = enable;
                });
    }
    connect(m_controls.WebBrowserHome(), &WebBrowser::navigateComplete, this,
            [this] { m_controls.txtAddress->setText(m_controls.WebBrowserHome()->locationURL()); });
}

bool Navigation::eventFilter(QObject *watched, QEvent *event)
{
    // While the address box has the focus, Enter means Go.
    if (watched == m_controls.txtAddress) {
        if (event->type() == QEvent::FocusIn)
            m_controls.cmdGo->setDefault(true);
        else if (event->type() == QEvent::FocusOut)
            m_controls.cmdGo->setDefault(false);
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                go();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void Navigation::OnNavigateBar(const QString &sCommand)
{
    struct TabCommands
    {
        WebBrowser *browser;
        bool canGoBack;
        bool canGoForward;
    } tab{nullptr, false, false};

    const QString &current = m_state.sCurrentTab;
    if (current == QLatin1String("Seller")) {
        tab = {m_controls.WebBrowserSeller(), m_state.bSellerBack, m_state.bSellerForward};
    } else if (current == QLatin1String("Bidder")) {
        tab = {m_controls.WebBrowserBidder(), m_state.bBidderBack, m_state.bBidderForward};
    } else if (current == QLatin1String("Feedback")) {
        m_state.bRepostFeedback = true;
        tab = {m_controls.WebBrowserFeedback(), m_state.bFeedbackBack, m_state.bFeedbackForward};
    } else if (current == QLatin1String("FeedbackLeft")) {
        m_state.bRepostFeedbackLeft = true;
        tab = {m_controls.WebBrowserFeedbackGiven(), m_state.bFeedbackLeftBack,
               m_state.bFeedbackLeftForward};
    } else if (current == QLatin1String("Home")) {
        tab = {m_controls.WebBrowserHome(), m_state.bHomeBack, m_state.bHomeForward};
    }
    if (!tab.browser)
        return;

    if (sCommand == QLatin1String("Back")) {
        if (tab.canGoBack)
            tab.browser->goBack();
    } else if (sCommand == QLatin1String("Forward")) {
        if (tab.canGoForward)
            tab.browser->goForward();
    } else if (sCommand == QLatin1String("Stop")) {
        tab.browser->stop();
    } else if (sCommand == QLatin1String("Refresh")) {
        RefreshBrowser(tab.browser);
    } else if (sCommand == QLatin1String("RefreshAll")) {
        for (int i = 0; i < TabCount; ++i)
            RefreshBrowser(m_controls.browser(i));
    } else if (sCommand == QLatin1String("Print")) {
        PrintBrowser(tab.browser, true);
    } else if (sCommand == QLatin1String("Home")) {
        ReloadCurrentTab();
    }
}

void Navigation::RefreshBrowser(WebBrowser *browser)
{
    const QString &current = m_state.sCurrentTab;
    const bool feedbackTab =
        current == QLatin1String("Feedback") || current == QLatin1String("FeedbackLeft");
    // A filter page came from a form post: it is asked for again, not reloaded.
    if (feedbackTab && browser->locationURL().contains(QLatin1String(Hosts::filterDomainLabel))) {
        if (current == QLatin1String("Feedback"))
            m_pages.GetFeedbackReceived();
        else
            m_pages.GetFeedbackLeft();
        return;
    }
    browser->refresh();
}

void Navigation::ReloadCurrentTab()
{
    const QString &current = m_state.sCurrentTab;
    if (current == QLatin1String("Seller"))
        m_pages.GetSellerData();
    else if (current == QLatin1String("Bidder"))
        m_pages.GetBidderData();
    else if (current == QLatin1String("Feedback"))
        m_pages.GetFeedbackReceived();
    else if (current == QLatin1String("FeedbackLeft"))
        m_pages.GetFeedbackLeft();
    else if (current == QLatin1String("Home"))
        m_sites.GetHomePage(false);
}

void Navigation::PrintBrowser(WebBrowser *browser, bool bPrompt)
{
    browser->print(bPrompt ? WebBrowser::PromptUser : WebBrowser::DontPromptUser);
}

void Navigation::printCurrentTab()
{
    const int index = m_controls.SSTab1->currentIndex();
    if (index >= 0 && index < TabCount)
        PrintBrowser(m_controls.browser(index), true);
}

void Navigation::printAll()
{
    if (!m_printQueue.isEmpty())
        return; // the pages of the last Print All are still going out
    m_printQueue = {BidderTab, SellerTab, FeedbackTab, FeedbackLeftTab, HomeTab};
    printNextOfAll();
}

void Navigation::printNextOfAll()
{
    auto *pages = m_controls.SSTab1->findChild<QStackedWidget *>();
    if (m_printQueue.isEmpty()) {
        if (pages)
            pages->setCurrentIndex(m_controls.SSTab1->currentIndex());
        return;
    }
    const int index = m_printQueue.takeFirst();
    // The engine draws nothing for a page out of sight, so each page comes to the front of
    // the stack while it prints; the tab set itself does not switch.
    if (pages)
        pages->setCurrentWidget(m_controls.tabs[static_cast<size_t>(index)].page);
    WebBrowser *browser = m_controls.browser(index);
    connect(browser, &WebBrowser::printFinished, this, &Navigation::printNextOfAll,
            Qt::SingleShotConnection);
    PrintBrowser(browser, false);
}

void Navigation::go()
{
    m_sites.NavigateHome(CompleteURL(m_controls.txtAddress->text()));
}
