#include "MemberCardFeed.h"

#include "LookupTab.h"
#include "MemberCard.h"

MemberCardFeed::MemberCardFeed(const QList<LookupTab *> &tabs, MemberCard *card,
                               MemberHistory *history, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_card(card)
    , m_history(history)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
    , m_read(tabs.size())
    , m_carried(tabs.size())
{
    for (int source = 0; source < m_tabs.size(); ++source) {
        connect(m_tabs.at(source), &LookupTab::outcomeChanged, this,
                [this, source] { onTabRead(source); });
    }
    connect(m_card, &MemberCard::sourceRequested, this, [this](int source) {
        if (source >= 0 && source < m_tabs.size())
            Q_EMIT tabRequested(m_tabs.at(source));
    });
    if (m_history) {
        connect(m_history, &MemberHistory::keepingChanged, this, &MemberCardFeed::onKeepingChanged);
    }
}

void MemberCardFeed::onLookupBegun(const LookupTarget &target)
{
    // The same target again keeps the card until the new pages tell; another member's facts
    // never stand for this one, not even for a moment.
    QList<PageReading> carried(m_tabs.size());
    if (target == m_target && !m_card->isHidden()) {
        // Shown, not kept: the card keeps its height meanwhile.
        for (qsizetype tab = 0; tab < m_read.size(); ++tab)
            carried[tab] = m_read.at(tab).facts.isEmpty() ? m_carried.at(tab) : m_read.at(tab);
    } else {
        m_card->clear();
    }
    begin(target);
    m_carried = carried;
}

void MemberCardFeed::onTargetChanged(const LookupTarget &target)
{
    if (target == m_target)
        return;
    // What the pages said of another site or page set is never this one's.
    m_card->clear();
    begin(target);
}

void MemberCardFeed::begin(const LookupTarget &target)
{
    ++m_lookup;
    m_target = target;
    m_when = m_clock();
    m_recordSite.clear();
    m_read = QList<PageReading>(m_tabs.size());
    m_carried = QList<PageReading>(m_tabs.size());
    m_recording = true;
    m_kept = Kept::NotYet;
    if (m_storeNoteShown) {
        m_storeNote.clear();
        m_storeNoteShown = false;
    }
    readPrevious();
}

void MemberCardFeed::readPrevious()
{
    m_previous.reset();
    if (!keepsHistory() || m_target.isEmpty() || m_target.pageSet != PageSet::Today)
        return;
    const int lookup = m_lookup;
    whenAnswered(m_history->previous(m_target.siteKey, m_target.member, m_when), this,
                 [this, lookup](const std::optional<MemberLookup> &previous) {
                     if (lookup != m_lookup || !keepsHistory() || !m_recording)
                         return;
                     m_previous = previous;
                     if (!m_card->userId().isEmpty())
                         render();
                 });
}

void MemberCardFeed::onTabRead(int source)
{
    const PageReading &reading = m_tabs.at(source)->reading();
    // A page asked for another member, site or page set says nothing of this lookup.
    if (m_target.isEmpty() || reading.target != m_target)
        return;
    // A page the user went on to keeps what the lookup's own page said.
    if (reading.facts.isEmpty() && reading.verdict.outcome != PageOutcome::MemberNotFound)
        return;
    m_read[source] = reading;
    showCard();
}

QList<MemberCardText::FactSource> MemberCardFeed::sources(bool withCarried) const
{
    QList<MemberCardText::FactSource> all;
    for (int source = 0; source < m_read.size(); ++source) {
        const PageReading &reading = m_read.at(source).facts.isEmpty() && withCarried
                                         ? m_carried.at(source)
                                         : m_read.at(source);
        all.append({reading.page, source, reading.facts});
    }
    return all;
}

bool MemberCardFeed::memberShown() const
{
    for (const PageReading &reading : m_read) {
        if (MemberFactRules::tellsWhetherMemberExists(reading.page) && !reading.facts.isEmpty())
            return true;
    }
    return false;
}

bool MemberCardFeed::memberMissing() const
{
    for (const PageReading &reading : m_read) {
        if (reading.verdict.outcome == PageOutcome::MemberNotFound)
            return true;
    }
    return false;
}

void MemberCardFeed::showCard()
{
    if (memberMissing()) {
        // Whatever the listings said: there is no such member to show or keep.
        if (!m_recordSite.isEmpty() && m_history)
            m_history->remove(m_recordSite, m_target.member, m_when);
        m_recordSite.clear();
        m_card->clear();
        return;
    }
    // The card a lookup of the same target carries over showed the member already.
    bool carried = false;
    for (const PageReading &reading : m_carried)
        carried = carried || !reading.facts.isEmpty();
    if (!memberShown() && !carried)
        return;
    const MemberFacts read = MemberCardText::merged(sources(false));
    if (memberShown() && !read.isEmpty()) {
        m_recordSite = m_target.siteKey;
        if (keepsHistory() && m_recording)
            record(read);
    }
    render();
}

void MemberCardFeed::record(const MemberFacts &read)
{
    const int lookup = m_lookup;
    whenAnswered(
        m_history->add(m_target.siteKey, m_target.member, m_when, read), this,
        [this, lookup](const MemberHistory::Written &written) { onWritten(lookup, written); });
}

void MemberCardFeed::onWritten(int lookup, const MemberHistory::Written &written)
{
    // Whichever lookup it came with, a problem is told once while it lasts.
    if (!written.problem.isEmpty() && written.problem != m_toldProblem) {
        m_toldProblem = written.problem;
        m_storeNote = written.problem;
        m_storeNoteShown = false;
    } else if (written.done && written.problem.isEmpty()) {
        m_toldProblem.clear();
    }
    // A row once written stays this lookup's, even where a later page's write fails.
    if (lookup == m_lookup && m_kept != Kept::Yes)
        m_kept = written.done ? Kept::Yes : Kept::No;
    if (!m_card->userId().isEmpty())
        render();
}

void MemberCardFeed::render()
{
    const QList<MemberCardText::FactSource> shown = sources(true);
    const MemberFacts all = MemberCardText::merged(shown);
    if (all.isEmpty()) {
        m_card->clear();
        return;
    }
    QList<MemberFactChanges::Change> changes;
    QString note;
    if (m_previous) {
        changes = MemberFactChanges::since(m_previous->facts, m_previous->when, all, m_when);
        // Said only of a lookup the history holds.
        if (changes.isEmpty() && m_kept == Kept::Yes)
            note =
                tr("No change since %1").arg(MemberFactChanges::whenText(m_previous->when, m_when));
    }
    if (m_kept == Kept::No)
        note = tr("This lookup is not kept in the history.");
    if (!m_storeNote.isEmpty()) {
        note = m_storeNote;
        m_storeNoteShown = true;
    }
    m_card->showMember(m_target.member, MemberCardText::items(shown, changes), note,
                       keepsHistory());
}

void MemberCardFeed::onKeepingChanged()
{
    readPrevious();
    if (!m_card->userId().isEmpty())
        showCard();
}

QFuture<MemberHistory::Written> MemberCardFeed::forgetMember()
{
    if (!m_history || m_target.isEmpty())
        return QtFuture::makeReadyFuture(MemberHistory::Written{true, {}});
    QFuture<MemberHistory::Written> forgotten = m_history->forget(m_target.member);
    m_previous.reset();
    // The lookup on screen is forgotten too: its later pages and refreshes write no row.
    m_recording = false;
    m_kept = Kept::NotYet;
    if (!m_card->userId().isEmpty())
        showCard();
    return forgotten;
}
