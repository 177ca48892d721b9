#pragma once

#include "LookupTarget.h"
#include "MemberCardText.h"
#include "MemberHistory.h"
#include "PageReading.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

class LookupTab;
class MemberCard;

// Gives the member card what the lookup tabs' pages said of the lookup in force, keeps each
// lookup in the history, and tells the card what changed since the previous lookup of that
// member on that site. Only pages asked for the target in force count: a switch of site or
// page set empties the card at once. A member that a page says does not exist gets no card and
// no row; the listings alone, which are merely empty for such a member, show nothing until a
// page that would say so has shown the member. A lookup's row is written as its pages bring
// their facts; a refresh completes it, a new lookup or another target begins another.
class MemberCardFeed final : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // history may be null: then nothing is kept or compared.
    MemberCardFeed(const QList<LookupTab *> &tabs, MemberCard *card, MemberHistory *history,
                   QObject *parent = nullptr);

    // A lookup of the target begins: the same target again keeps the card until its new pages
    // tell.
    void onLookupBegun(const LookupTarget &target);
    // The site or page set in force changed: the target in force is another.
    void onTargetChanged(const LookupTarget &target);

    // Lookups are kept and compared unless the user keeps none.
    bool keepsHistory() const { return m_history && m_history->isKeeping(); }
    // The member and site of the facts the card shows; empty before any facts.
    QString member() const { return m_target.member; }
    QString siteKey() const { return m_recordSite; }
    // Forgets every lookup of the card's member; the card no longer compares.
    QFuture<MemberHistory::Written> forgetMember();
    void setClock(Clock clock) { m_clock = std::move(clock); }

Q_SIGNALS:
    // A fact's link on the card: the tab whose page gave it.
    void tabRequested(LookupTab *tab);

private:
    void begin(const LookupTarget &target);
    void onTabRead(int source);
    void readPrevious();
    // Each tab's facts of this lookup, and of the last lookup of the same target for tabs not
    // yet read.
    QList<MemberCardText::FactSource> sources(bool withCarried) const;
    // A page of this lookup showed the member where a missing one would be said so.
    bool memberShown() const;
    bool memberMissing() const;
    void onKeepingChanged();
    // Keeps what this lookup's pages said and shows the card.
    void showCard();
    void record(const MemberFacts &read);
    void onWritten(int lookup, const MemberHistory::Written &written);
    // Shows the card anew from what is known; the store's answers come later than the pages.
    void render();

    QList<LookupTab *> m_tabs;
    MemberCard *m_card;
    MemberHistory *m_history;
    Clock m_clock;

    // The lookup in force, and when it began. The store's answers to an earlier lookup are
    // not this one's.
    int m_lookup = 0;
    LookupTarget m_target;
    QDateTime m_when;
    // Whether this lookup's row is in the store: until the store says so, the card claims
    // nothing of the history.
    enum class Kept
    {
        NotYet,
        Yes,
        No,
    };
    Kept m_kept = Kept::NotYet;
    // A problem of the store, told once on the card's own line. It stays through the lookup
    // whose card first showed it, whatever the pages bring meanwhile.
    QString m_storeNote;
    bool m_storeNoteShown = false;
    // The last problem told, so that it is not told again while it lasts.
    QString m_toldProblem;
    // The site of this lookup's row, once its first facts came.
    QString m_recordSite;
    std::optional<MemberLookup> m_previous;
    // False once the user forgot the member during this lookup.
    bool m_recording = true;
    // What each tab's page said in this lookup, by tab. A page the user goes on to from there
    // says nothing of the member and takes nothing away; a refresh replaces it.
    QList<PageReading> m_read;
    // What the card showed of the same target before this lookup.
    QList<PageReading> m_carried;
};
