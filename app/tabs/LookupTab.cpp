#include "LookupTab.h"

#include "EndedPageReading.h"
#include "HintBar.h"
#include "WebBrowser.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QTimer>

LookupTab::LookupTab(const Design &design, const BrowserFactory &createBrowser, QWidget *parent)
    : BrowserTab(design.page, createBrowser, parent)
    , m_kind(design.kind)
    , m_hintBar(new HintBar(this))
    , m_checkPatience(new QTimer(this))
{
    m_checkPatience->setObjectName(QStringLiteral("checkPatience"));
    m_checkPatience->setSingleShot(true);
    m_checkPatience->setInterval(OutcomeHint::checkPatienceMs);
    connect(m_checkPatience, &QTimer::timeout, this, &LookupTab::onCheckOutlasted);
    m_hintBar->setObjectName(QString::fromLatin1(design.hintName));
    if (design.buildOptions)
        m_options = design.buildOptions(this);
    if (m_options.layout)
        addToRow(m_options.layout);
    m_hintBar->hide();
    addAbovePage(m_hintBar);
    connect(browser(), &WebBrowser::pageLoaded, this, &LookupTab::onPageLoaded);
    connect(m_hintBar, &HintBar::actionTriggered, this, [this](int index) {
        if (index >= 0 && index < m_hintActions.size())
            Q_EMIT hintActionTriggered(m_hintActions.at(index));
    });
}

QList<QWidget *> LookupTab::tabStops() const
{
    return m_options.tabStops + BrowserTab::tabStops();
}

void LookupTab::showPageSet(PageSet set)
{
    const bool today = set == PageSet::Today;
    // Bidding history is not public on today's marketplace: the Bidder tab shows the profile,
    // which none of its options changes.
    if (m_kind.page == MarketPage::Bidder) {
        for (QWidget *control : {static_cast<QWidget *>(m_options.completedBox),
                                 static_cast<QWidget *>(m_options.highBidderOnlyBox),
                                 static_cast<QWidget *>(m_options.sortBox),
                                 static_cast<QWidget *>(m_options.perPageBox)}) {
            if (!control)
                continue;
            const char *classicTip = "classicToolTip";
            if (!control->property(classicTip).isValid())
                control->setProperty(classicTip, control->toolTip());
            control->setEnabled(!today);
            control->setToolTip(today ? tr("Bidding history is no longer public on today's "
                                           "marketplace: this tab shows the member's profile.")
                                      : control->property(classicTip).toString());
        }
    }
    // Today's marketplace filters its feedback itself: the filter service earns no credit.
    for (QLabel *credit : {m_options.courtesyLabel, m_options.creditLink, m_options.creditParen}) {
        if (credit)
            credit->setHidden(today);
    }
}

void LookupTab::open(const LookupTarget &target, const QString &address, const QByteArray &postData)
{
    m_pageTarget = target;
    m_checkPatience->stop();
    // Facts of another target never stand for this one, not even while its page loads.
    if (target != m_reading.target && !m_reading.facts.isEmpty()) {
        m_reading.facts = {};
        Q_EMIT memberFactsChanged();
    }
    if (postData.isEmpty())
        browser()->navigate(address);
    else
        browser()->navigatePost(address, postData);
}

void LookupTab::onPageLoaded(const PageLoad &load)
{
    // The answer is dropped when the tab loads another page meanwhile; that page's end follows.
    readEndedPage(browser(), m_pageTarget, load, this,
                  [this](const PageReading &reading) { setReading(reading); });
}

void LookupTab::setReading(const PageReading &reading)
{
    const bool factsChanged = reading.facts != m_reading.facts;
    m_reading = reading;
    showHint(OutcomeHint::of(reading));
    if (reading.verdict.outcome == PageOutcome::BrowserCheck)
        m_checkPatience->start();
    else
        m_checkPatience->stop();
    Q_EMIT outcomeChanged();
    if (factsChanged)
        Q_EMIT memberFactsChanged();
}

void LookupTab::onCheckOutlasted()
{
    if (m_reading.verdict.outcome == PageOutcome::BrowserCheck)
        showHint(OutcomeHint::of(m_reading, true));
}

void LookupTab::showHint(const OutcomeHint &hint)
{
    m_hintActions = hint.actions;
    if (!hint.shown) {
        m_hintBar->hideHint();
        // The page takes the bar's room back at once, not at the next turn of the loop.
        layout()->activate();
        return;
    }
    QStringList captions;
    for (OutcomeHint::Action action : hint.actions)
        captions << OutcomeHint::caption(action);
    m_hintBar->showHint(hint.warning ? QStyle::SP_MessageBoxWarning
                                     : QStyle::SP_MessageBoxInformation,
                        hint.text, captions);
    layout()->activate();
}
