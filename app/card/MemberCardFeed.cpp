#include "MemberCardFeed.h"

#include "BrowserTab.h"
#include "MemberCard.h"
#include "Sites.h"
#include "TabList.h"

#include <QLocale>

namespace {
bool sameMember(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

MemberCardFeed::MemberCardFeed(const TabList &tabs, MemberCard *card, MemberHistory *history,
                               QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_card(card)
    , m_history(history)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    for (int index = 0; index < HomeTab; ++index) {
        connect(m_tabs.tab(index), &BrowserTab::memberFactsChanged, this,
                [this, index] { onTabFacts(index); });
    }
    connect(m_card, &MemberCard::tabRequested, this,
            [this](int tab) { m_tabs.setCurrentIndex(tab); });
    if (m_history) {
        connect(m_history, &MemberHistory::keepingChanged, this, &MemberCardFeed::onKeepingChanged);
    }
}

void MemberCardFeed::onLookup(const QString &userId)
{
    // The same member again keeps the card until the new pages tell; another member's facts
    // never stand for this one, not even for a moment.
    const TabFacts previousCarried = m_carried;
    if (sameMember(userId, m_member)) {
        // Shown, not kept, until the new pages tell: the card keeps its height meanwhile.
        m_carried = m_facts;
        for (size_t tab = 0; tab < m_carried.size(); ++tab) {
            if (m_carried[tab].facts.isEmpty())
                m_carried[tab] = previousCarried[tab];
        }
        m_carriedSite = m_siteKey;
    } else {
        m_card->clear();
        m_carried = {};
    }
    m_member = userId;
    m_siteKey.clear();
    m_previous.reset();
    m_facts = {};
    m_recording = true;
}

QList<MemberCardText::FactSource> MemberCardFeed::sources(const TabFacts &facts)
{
    QList<MemberCardText::FactSource> all;
    for (size_t tab = 0; tab < facts.size(); ++tab)
        all.append({facts[tab].page, static_cast<int>(tab), facts[tab].facts});
    return all;
}

QList<MemberCardText::FactSource> MemberCardFeed::shownFacts() const
{
    TabFacts shown = m_facts;
    for (size_t tab = 0; tab < shown.size(); ++tab) {
        if (shown[tab].facts.isEmpty())
            shown[tab] = m_carried[tab];
    }
    return sources(shown);
}

void MemberCardFeed::onPageSetChanged()
{
    m_card->clear();
    m_siteKey.clear();
    m_previous.reset();
    m_facts = {};
    m_carried = {};
}

void MemberCardFeed::beginRecord(const QString &siteKey)
{
    m_siteKey = siteKey;
    m_when = m_clock();
    m_facts = {};
    if (siteKey != m_carriedSite)
        m_carried = {};
    m_recording = true;
    readPrevious();
}

void MemberCardFeed::readPrevious()
{
    m_previous.reset();
    if (keepsHistory() && !m_siteKey.isEmpty())
        m_previous = m_history->previous(m_siteKey, m_member, m_when);
}

void MemberCardFeed::onTabFacts(int tab)
{
    const BrowserTab *source = m_tabs.tab(tab);
    // The tab's next page is on its way, or says nothing of the member.
    if (source->memberFacts().isEmpty())
        return;
    if (m_member.isEmpty() || !sameMember(source->askedMember(), m_member))
        return;
    const Site *site = Sites::byTodayAddress(source->lastLoad().finalUrl);
    if (!site)
        return;
    // The pages moved to another site: a lookup there of its own.
    if (site->key != m_siteKey)
        beginRecord(site->key);
    m_facts[static_cast<size_t>(tab)] = {MemberFactRules::pageOf(source->lastLoad().finalUrl),
                                         source->memberFacts()};
    showCard();
}

void MemberCardFeed::showCard()
{
    const QList<MemberCardText::FactSource> shown = shownFacts();
    const MemberFacts all = MemberCardText::merged(shown);
    if (all.isEmpty()) {
        m_card->clear();
        return;
    }
    const MemberFacts read = MemberCardText::merged(sources(m_facts));
    if (keepsHistory() && m_recording && !read.isEmpty())
        m_history->add(m_siteKey, m_member, m_when, read);

    QList<MemberFactChanges::Change> changes;
    QString note;
    if (m_previous) {
        changes = MemberFactChanges::since(m_previous->facts, m_previous->when, all, m_when);
        if (changes.isEmpty())
            note =
                tr("No change since %1").arg(MemberFactChanges::whenText(m_previous->when, m_when));
    }
    if (m_history && !m_history->problem().isEmpty() && !m_problemShown) {
        // Said once, on the first card of the run.
        note = m_history->problem();
        m_problemShown = true;
    }
    m_card->showMember(m_member, MemberCardText::items(shown, changes), note, keepsHistory());
}

void MemberCardFeed::onKeepingChanged()
{
    readPrevious();
    if (!m_card->userId().isEmpty())
        showCard();
}

QList<MemberLookup> MemberCardFeed::memberLookups() const
{
    if (!m_history || m_member.isEmpty() || m_siteKey.isEmpty())
        return {};
    return m_history->lookups(m_siteKey, m_member);
}

void MemberCardFeed::forgetMember()
{
    if (!m_history || m_member.isEmpty())
        return;
    m_history->forget(m_member);
    m_previous.reset();
    // The lookup on screen is forgotten too: its later pages and refreshes write no row.
    m_recording = false;
    if (!m_card->userId().isEmpty())
        showCard();
}
