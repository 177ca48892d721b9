#include "Navigation.h"

#include "PageWindows.h"

#include "BrowserTab.h"
#include "CompleteUrl.h"
#include "FrontFirst.h"
#include "Hosts.h"
#include "LookupPages.h"
#include "MainMenuActions.h"
#include "TabList.h"
#include "WebBrowser.h"

#include <QAction>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>

Navigation::Navigation(const TabList &tabs, const MainMenuActions &menus, LookupPages &pages,
                       QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_menus(menus)
    , m_addressEdit(tabs.tab(HomeTab)->addressEdit())
    , m_goButton(tabs.tab(HomeTab)->goButton())
    , m_pages(pages)
{
    for (BrowserTab *tab : m_tabs) {
        connect(tab, &BrowserTab::commandTriggered, this, &Navigation::onNavigateCommand);
    }
    const MainMenuActions &m = m_menus;
    using Command = NavigationCommand;
    const std::pair<QAction *, Command> menuCommands[] = {
        {m.navigateBack, Command::Back},
        {m.navigateForward, Command::Forward},
        {m.navigateStop, Command::Stop},
        {m.navigateCurrentTab, Command::Home},
        {m.navigateRefreshCurrent, Command::Refresh},
        {m.navigateRefreshAll, Command::RefreshAll},
    };
    for (const auto &[action, command] : menuCommands) {
        connect(action, &QAction::triggered, this,
                [this, command = command] { onNavigateCommand(command); });
    }
    connect(m.filePrint, &QAction::triggered, this, &Navigation::printCurrentTab);
    connect(m.filePrintAll, &QAction::triggered, this, &Navigation::printAll);
    connect(m_goButton, &QPushButton::clicked, this, &Navigation::go);
    m_addressEdit->installEventFilter(this);
    connectBrowserEvents();
}

void Navigation::connectBrowserEvents()
{
    // Pages that open a window show it in the Home tab, the tab for browsing at will.
    for (const BrowserTab *tab : m_tabs) {
        connect(tab->browser(), &WebBrowser::newWindowRequested, this,
                [this](const QString &address) {
                    if (PageWindows::mayOpen(address))
                        openInHomeTab(address);
                });
    }
    // What the user types is theirs until they leave the box or go there: a page that
    // completes meanwhile (auto-refresh reloads it) must not take it away.
    connect(m_addressEdit, &QLineEdit::textEdited, this, [this] { m_addressTyped = true; });
    connect(m_tabs.browser(HomeTab), &WebBrowser::navigationCompleted, this, [this] {
        if (!m_addressTyped)
            m_addressEdit->setText(m_tabs.browser(HomeTab)->locationUrl());
    });
}

bool Navigation::eventFilter(QObject *watched, QEvent *event)
{
    // While the address box has the focus, Enter means Go.
    if (watched == m_addressEdit) {
        if (event->type() == QEvent::FocusIn) {
            m_goButton->setDefault(true);
        } else if (event->type() == QEvent::FocusOut) {
            m_goButton->setDefault(false);
            // A menu or another window taking the focus for a while is no leaving the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_addressTyped = false;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                go();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            // A dropped address replaces the box's text wherever it lands.
            auto *drop = static_cast<QDropEvent *>(event);
            const QMimeData *data = drop->mimeData();
            if (data && data->hasText() && !data->text().isEmpty()) {
                m_addressEdit->setText(data->text());
                m_addressTyped = true;
            }
            drop->acceptProposedAction();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Navigation::onNavigateCommand(NavigationCommand command)
{
    const int tab = m_tabs.currentIndex();
    if (tab < 0 || tab >= TabCount)
        return;
    // Whatever the command, a filter page it lands on is posted again.
    if (m_pages.hasFilterPage(tab))
        m_pages.repostAfterNextNavigation(tab);
    const BrowserTab *front = m_tabs.tab(tab);
    WebBrowser *browser = front->browser();

    switch (command) {
    case NavigationCommand::Back:
        if (front->canGoBack())
            browser->goBack();
        break;
    case NavigationCommand::Forward:
        if (front->canGoForward())
            browser->goForward();
        break;
    case NavigationCommand::Stop:
        browser->stop();
        break;
    case NavigationCommand::Refresh:
        refreshBrowser(browser);
        break;
    case NavigationCommand::RefreshAll:
        for (int i = 0; i < TabCount; ++i)
            refreshBrowser(m_tabs.browser(i));
        break;
    case NavigationCommand::Print:
        printBrowser(browser, true);
        break;
    case NavigationCommand::Home:
        reloadCurrentTab();
        break;
    }
}

void Navigation::refreshBrowser(WebBrowser *browser)
{
    for (int tab = 0; tab < TabCount; ++tab) {
        if (m_tabs.browser(tab) != browser)
            continue;
        // A filter page came from a form post: it is asked for again, for the member it shows,
        // not reloaded.
        if (m_pages.hasFilterPage(tab) &&
            browser->locationUrl().contains(QLatin1String(Hosts::filterDomainLabel))) {
            m_pages.reloadAskedPage(tab);
            return;
        }
        // The page the tab was last asked for, held or loading, not merely the one it shows.
        m_pages.frontFirst().refresh(tab);
        return;
    }
    browser->refresh();
}

void Navigation::reloadCurrentTab()
{
    const int tab = m_tabs.currentIndex();
    if (tab == HomeTab)
        m_pages.loadHomePage();
    else if (tab >= 0)
        m_pages.load(tab, m_pages.typedUserId());
}

void Navigation::printBrowser(WebBrowser *browser, bool prompt)
{
    browser->print(prompt ? WebBrowser::PromptUser : WebBrowser::DontPromptUser);
}

void Navigation::printCurrentTab()
{
    const int index = m_tabs.currentIndex();
    if (index >= 0 && index < TabCount)
        printBrowser(m_tabs.browser(index), true);
}

void Navigation::printAll()
{
    if (!m_printQueue.isEmpty())
        return; // the pages of the last Print All are still going out
    // Pages still held back for the front tab go out now, so each tab prints its own.
    m_pages.frontFirst().startAll();
    m_printQueue = m_tabs.everyPageOrder();
    printNextOfAll();
}

void Navigation::printNextOfAll()
{
    auto *pages = m_tabs.widget()->findChild<QStackedWidget *>();
    if (m_printQueue.isEmpty()) {
        if (pages)
            pages->setCurrentIndex(m_tabs.currentIndex());
        return;
    }
    const int index = m_printQueue.takeFirst();
    // The engine draws nothing for a page out of sight, so each page comes to the front of
    // the stack while it prints; the tab set itself does not switch.
    if (pages)
        pages->setCurrentWidget(m_tabs.tab(index));
    WebBrowser *browser = m_tabs.browser(index);
    connect(browser, &WebBrowser::printFinished, this, &Navigation::printNextOfAll,
            Qt::SingleShotConnection);
    disconnect(m_printerMissing);
    m_printerMissing =
        connect(browser, &WebBrowser::printerMissing, this, &Navigation::onPrinterMissing);
    printBrowser(browser, false);
}

void Navigation::onPrinterMissing()
{
    // One word for all the pages: none of them can go out.
    disconnect(m_printerMissing);
    m_printQueue.clear();
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMessageBox::information(
                m_tabs.widget()->window(), tr("Print All"),
                tr("No printer is set up, so nothing was printed. File > Print lets you choose a "
                   "printer, or print a page to a PDF file."));
        },
        Qt::QueuedConnection);
}

void Navigation::openInHomeTab(const QString &address)
{
    m_tabs.setCurrentIndex(HomeTab);
    m_pages.navigateHome(address);
}

void Navigation::go()
{
    m_addressTyped = false;
    m_pages.navigateHome(completeUrl(m_addressEdit->text()));
}
