#include "MemberFacts.h"

MemberFacts::MemberFacts(std::initializer_list<std::pair<MemberFact, QVariant>> values)
{
    for (const auto &[fact, value] : values)
        set(fact, value);
}

namespace {
// One type per kind of value, so that equal facts compare equal however they were given.
QVariant normalized(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::Float:
        return value.toDouble();
    default:
        return value;
    }
}
} // namespace

void MemberFacts::set(MemberFact fact, const QVariant &value)
{
    if (value.isNull())
        m_values.remove(fact);
    else
        m_values.insert(fact, normalized(value));
}

std::optional<qint64> MemberFacts::count(MemberFact fact) const
{
    const auto it = m_values.constFind(fact);
    return it == m_values.cend() ? std::nullopt : std::optional<qint64>(it->toLongLong());
}

std::optional<double> MemberFacts::percent(MemberFact fact) const
{
    const auto it = m_values.constFind(fact);
    return it == m_values.cend() ? std::nullopt : std::optional<double>(it->toDouble());
}

QString MemberFacts::text(MemberFact fact) const
{
    return m_values.value(fact).toString();
}

bool MemberFacts::flag(MemberFact fact) const
{
    return m_values.value(fact).toBool();
}

void MemberFacts::fillFrom(const MemberFacts &other)
{
    for (auto it = other.m_values.cbegin(); it != other.m_values.cend(); ++it) {
        if (!m_values.contains(it.key()))
            m_values.insert(it.key(), it.value());
    }
}
