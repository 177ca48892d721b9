/*
 * Builds the questions put to a page and keeps its answers as short texts by name. The builders
 * fill only the fields their kind needs, and fromAnswer takes over the answers that fit the
 * questions. Every text enters through insert, which cuts it.
 */
#include "PageFacts.h"

#include <QVariant>

PageFact PageFact::phrase(const QString &name, const QStringList &phrases)
{
    PageFact fact;
    fact.name = name;
    fact.kind = Kind::Phrase;
    fact.phrases = phrases;
    return fact;
}

PageFact PageFact::element(const QString &name, const QString &selector)
{
    PageFact fact;
    fact.name = name;
    fact.kind = Kind::Element;
    fact.selector = selector;
    return fact;
}

PageFact PageFact::text(const QString &name, const QString &selector)
{
    PageFact fact = element(name, selector);
    // Must follow element(), which has set Kind::Element.
    fact.kind = Kind::Text;
    return fact;
}

PageFact PageFact::attribute(const QString &name, const QString &selector, const QString &attribute)
{
    PageFact fact = element(name, selector);
    fact.kind = Kind::Attribute;
    fact.attributeName = attribute;
    return fact;
}

PageFact PageFact::textStartingWith(const QString &name, const QString &selector,
                                    const QStringList &phrases)
{
    PageFact fact = element(name, selector);
    fact.kind = Kind::TextStartingWith;
    fact.phrases = phrases;
    return fact;
}

PageFacts PageFacts::fromAnswer(const QVariant &answer, const QList<PageFact> &asked)
{
    PageFacts facts;
    // An answer that is no map gives an empty one, so every fact is then absent.
    const QVariantMap values = answer.toMap();
    for (const PageFact &fact : asked) {
        const QVariant value = values.value(fact.name);
        // A name missing from the answer gives an invalid variant and is dropped here, like
        // numbers and booleans. An empty text passes: has is then true, though value looks the
        // same as for an absent fact.
        if (value.typeId() != QMetaType::QString)
            continue;
        facts.insert(fact.name, value.toString());
    }
    return facts;
}

bool PageFacts::has(const QString &name) const
{
    return m_values.contains(name);
}

QString PageFacts::value(const QString &name) const
{
    return m_values.value(name);
}

void PageFacts::insert(const QString &name, const QString &value)
{
    m_values.insert(name, value.left(MaxTextLength));
}

bool PageFacts::isEmpty() const
{
    return m_values.isEmpty();
}
