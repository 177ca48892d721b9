#pragma once

#include <initializer_list>
#include <optional>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <utility>

// A fact the pages of today's marketplace tell about a member. Each has its descriptor in
// MemberFactTable: how it is read, kept, shown and compared.
enum class MemberFact
{
    FeedbackScore,
    // Positive share of the last 12 months, in percent.
    PositivePercent,
    NegativesLast12Months,
    NegativesLastMonth,
    // As the page writes it: the date's form differs by site ("Apr-06-16", "18-Jul-04",
    // "Jan 12, 2009").
    MemberSince,
    Country,
    ItemsForSale,
    // Read only where the page says so; its absence is no "no".
    TopRatedSeller,
};

// What the pages said about a member: one value per fact read. A fact the pages did not give
// has no value, never a guess.
class MemberFacts final
{
public:
    MemberFacts() = default;
    MemberFacts(std::initializer_list<std::pair<MemberFact, QVariant>> values);

    bool has(MemberFact fact) const { return m_values.contains(fact); }
    // A null value takes the fact away.
    void set(MemberFact fact, const QVariant &value);
    QVariant value(MemberFact fact) const { return m_values.value(fact); }

    std::optional<qint64> count(MemberFact fact) const;
    std::optional<double> percent(MemberFact fact) const;
    QString text(MemberFact fact) const;
    bool flag(MemberFact fact) const;

    bool isEmpty() const { return m_values.isEmpty(); }
    // The facts read, in the order of the enumeration.
    QList<MemberFact> facts() const { return m_values.keys(); }
    // Fills what this has not read from other, read from another page of the same member.
    void fillFrom(const MemberFacts &other);

    friend bool operator==(const MemberFacts &a, const MemberFacts &b)
    {
        return a.m_values == b.m_values;
    }
    friend bool operator!=(const MemberFacts &a, const MemberFacts &b) { return !(a == b); }

private:
    QMap<MemberFact, QVariant> m_values;
};

Q_DECLARE_METATYPE(MemberFacts)
