#pragma once

#include "MemberFacts.h"
#include "OptionRow.h"
#include "PageLoad.h"
#include "PageOutcome.h"

#include <QString>
#include <QWidget>

#include <functional>

class HintBar;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class WebBrowser;

// One page of the tab set: its browser, navigation toolbar and loading marker, on the lookup
// tabs the hint bar above the browser, and what the browser last told of its history.
class BrowserTab final : public QWidget
{
    Q_OBJECT

public:
    // How each tab's names, captions and tooltips differ.
    struct Design
    {
        const char *caption;
        const char *pageName;
        const char *browserName;
        const char *toolbarName;
        const char *starName;
        const char *hintName; // nullptr: no hint bar
        bool addressRow;      // an address box and a Go button above the page
        const char *homeTooltip;
        const char *printTooltip;
    };
    using BrowserFactory = std::function<WebBrowser *(QWidget *parent)>;

    BrowserTab(const Design &design, const BrowserFactory &createBrowser,
               QWidget *parent = nullptr);

    WebBrowser *browser() const { return m_browser; }
    QToolBar *toolbar() const { return m_toolbar; }
    QLabel *marker() const { return m_marker; }
    HintBar *hintBar() const { return m_hintBar; }
    // On a lookup tab, the option controls above its page; all null on the Home tab.
    const OptionRow &options() const { return m_options; }
    OptionRow &options() { return m_options; }
    // On the Home tab, the address box and its Go button; null elsewhere.
    QLineEdit *addressEdit() const { return m_addressEdit; }
    QPushButton *goButton() const { return m_goButton; }

    // As the browser last told: its history has a page before or after the one shown.
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }

    // On a lookup tab, the member whose page it was last sent to; empty before the first.
    QString askedMember() const { return m_askedMember; }
    // Another member's page drops the facts read of the one before.
    void setAskedMember(const QString &userId);

    // On a lookup tab, how its last page ended and what that page was found to be.
    const PageLoad &lastLoad() const { return m_lastLoad; }
    const PageVerdict &outcome() const { return m_outcome; }
    void setOutcome(const PageLoad &load, const PageVerdict &verdict);

    // On a lookup tab of today's pages, what its page says about the member it was asked for;
    // empty for any other page and until the page has been read.
    const MemberFacts &memberFacts() const { return m_memberFacts; }
    void setMemberFacts(const MemberFacts &facts);

Q_SIGNALS:
    // A button of the navigation toolbar, by its command word ("Back", "Forward", "Stop",
    // "Home", "Refresh", "Print").
    void commandTriggered(const QString &command);
    // A lookup tab's page was judged: setOutcome ran.
    void outcomeChanged();
    void memberFactsChanged();

private:
    void buildToolbar(const Design &design);
    void buildAddressRow();

    WebBrowser *m_browser = nullptr;
    QToolBar *m_toolbar = nullptr;
    QLabel *m_marker = nullptr;
    HintBar *m_hintBar = nullptr;
    OptionRow m_options;
    QLineEdit *m_addressEdit = nullptr;
    QPushButton *m_goButton = nullptr;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    QString m_askedMember;
    PageLoad m_lastLoad;
    PageVerdict m_outcome;
    MemberFacts m_memberFacts;
};
