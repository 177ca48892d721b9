#pragma once

#include "BrowserTab.h"
#include "LookupAddresses.h"
#include "OptionRow.h"
#include "OutcomeHint.h"
#include "PageReading.h"

#include <QByteArray>

class HintBar;
class QTimer;

// A tab that looks members up: its kind of page, its option row, its hint bar and its browser.
// It remembers the target each page it opens was asked for, reads that page once when it ends
// (how it ended and what it says of the member) and tells of it by signals; its hint bar says in
// words what the page is when it is not what was asked.
class LookupTab final : public BrowserTab
{
    Q_OBJECT

public:
    // What sets a lookup tab's pages apart.
    struct Kind
    {
        MarketPage page;
        // The feedback tabs may show only negative and neutral feedback: today's marketplace
        // filters it itself, the classic pages post to the filter service at filterAddress.
        MarketPage negativePage;
        QString (*filterAddress)();
    };
    // Creates the tab's option controls on it, in the order they stand in its row.
    using OptionsBuilder = OptionRow (*)(QWidget *tab);

    struct Design
    {
        BrowserTab::Design page;
        const char *hintName;
        Kind kind;
        OptionsBuilder buildOptions;
    };

    LookupTab(const Design &design, const BrowserFactory &createBrowser, QWidget *parent = nullptr);

    const Kind &kind() const { return m_kind; }
    // The tab may show the filter service's page: a feedback tab.
    bool hasFilterPage() const { return m_kind.filterAddress != nullptr; }
    const OptionRow &options() const { return m_options; }
    HintBar *hintBar() const { return m_hintBar; }
    QList<QWidget *> tabStops() const override;

    // Sets the option controls for the page set in use: what today's marketplace has no use
    // for is greyed out or hidden.
    void showPageSet(PageSet set);

    // Sends the browser to address now, for target; postData, when given, goes as a form.
    void open(const LookupTarget &target, const QString &address, const QByteArray &postData = {});

    // How the last page ended and what it said, with the target it was asked for; nothing
    // before the first page has ended.
    const PageReading &reading() const { return m_reading; }
    const PageVerdict &outcome() const { return m_reading.verdict; }
    const PageLoad &lastLoad() const { return m_reading.load; }
    // What the last page said of the member it was asked for.
    const MemberFacts &memberFacts() const { return m_reading.facts; }

Q_SIGNALS:
    // A page has ended and was read: reading() tells what it was.
    void outcomeChanged();
    // The facts of the reading differ from those of the one before.
    void memberFactsChanged();
    // An action of the hint bar was chosen.
    void hintActionTriggered(OutcomeHint::Action action);

private:
    void onPageLoaded(const PageLoad &load);
    void setReading(const PageReading &reading);
    void showHint(const OutcomeHint &hint);

    // A browser check that clears itself is waited for before the bar offers help.
    void onCheckOutlasted();

    Kind m_kind;
    OptionRow m_options;
    HintBar *m_hintBar;
    QTimer *m_checkPatience;
    // The target of the page the browser was last sent to.
    LookupTarget m_pageTarget;
    PageReading m_reading;
    QList<OutcomeHint::Action> m_hintActions;
};
