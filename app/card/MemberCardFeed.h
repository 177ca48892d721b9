#pragma once

#include "MemberCardText.h"
#include "MemberHistory.h"
#include "TabIndex.h"

#include <array>

#include <functional>
#include <optional>
#include <QDateTime>
#include <QObject>
#include <QString>

class MemberCard;
class TabList;

// Gives the member card the facts the lookup tabs read of the member looked up, keeps each
// lookup in the history, and tells the card what changed since the previous lookup of that
// member on that site. A lookup's row is written as its pages bring their facts; a refresh
// completes it, a new lookup or another site begins another.
class MemberCardFeed final : public QObject
{
    Q_OBJECT

    struct TabRead
    {
        MemberFactRules::Page page = MemberFactRules::Page::None;
        MemberFacts facts;
    };
    using TabFacts = std::array<TabRead, HomeTab>;

public:
    using Clock = std::function<QDateTime()>;

    // history may be null: then nothing is kept or compared.
    MemberCardFeed(const TabList &tabs, MemberCard *card, MemberHistory *history,
                   QObject *parent = nullptr);

    // A lookup of the member begins.
    void onLookup(const QString &userId);
    // The open pages move to the other page set: what they said before is no longer shown.
    void onPageSetChanged();
    // Lookups are kept and compared unless the user keeps none.
    bool keepsHistory() const { return m_history && m_history->isKeeping(); }
    // The member and site the card shows; empty before any facts.
    QString member() const { return m_member; }
    QString siteKey() const { return m_siteKey; }
    // The member's lookups on the card's site, oldest first.
    QList<MemberLookup> memberLookups() const;
    // Forgets every lookup of the card's member; the card no longer compares.
    void forgetMember();
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    void onTabFacts(int tab);
    void beginRecord(const QString &siteKey);
    void readPrevious();
    // This lookup's facts, and the last lookup's of the same member for tabs not yet read.
    QList<MemberCardText::FactSource> shownFacts() const;
    static QList<MemberCardText::FactSource> sources(const TabFacts &facts);
    void onKeepingChanged();
    void showCard();

    const TabList &m_tabs;
    MemberCard *m_card;
    MemberHistory *m_history;
    Clock m_clock;
    bool m_problemShown = false;

    // The lookup the card shows.
    QString m_member;
    QString m_siteKey;
    QDateTime m_when;
    std::optional<MemberLookup> m_previous;
    // False once the user forgot the member during this lookup.
    bool m_recording = true;
    // What each tab read in this lookup. A page the user goes on to from there says nothing
    // of the member and takes nothing away; a refresh replaces it.
    TabFacts m_facts;
    // What the card showed of the member before this lookup, on that site.
    TabFacts m_carried;
    QString m_carriedSite;
};
