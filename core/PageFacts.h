#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

class QVariant;

// A fact a caller wants to know about the page on screen, read from the page once it has
// loaded. The answers are a few short texts, never the page itself.
struct PageFact
{
    enum class Kind
    {
        // The page's visible text holds one of the phrases (any case, any run of spaces).
        Phrase,
        // An element fits the CSS selector.
        Element,
        // The text of the first element that fits the selector.
        Text,
        // The value of an attribute of the first element that fits the selector.
        Attribute,
        // The text of the first element that fits the selector and whose text begins with
        // one of the phrases (any case, any run of spaces): for elements known only by a label.
        TextStartingWith,
    };

    static PageFact phrase(const QString &name, const QStringList &phrases);
    static PageFact element(const QString &name, const QString &selector);
    static PageFact text(const QString &name, const QString &selector);
    static PageFact attribute(const QString &name, const QString &selector,
                              const QString &attribute);
    static PageFact textStartingWith(const QString &name, const QString &selector,
                                     const QStringList &phrases);

    QString name;
    Kind kind = Kind::Phrase;
    QStringList phrases;
    QString selector;
    QString attributeName;
};

// What a page answered to the facts asked of it. A fact the page does not show is absent;
// one it shows has a text ("true" for phrases and elements).
class PageFacts final
{
public:
    // Texts longer than this are cut: a fact is a short answer, whatever the page holds.
    static constexpr int MaxTextLength = 200;

    // From the reading script's answer: an object of names and texts. Anything else in it
    // (other types, names not asked for) is left out.
    static PageFacts fromAnswer(const QVariant &answer, const QList<PageFact> &asked);

    bool has(const QString &name) const;
    QString value(const QString &name) const;
    void insert(const QString &name, const QString &value);
    bool isEmpty() const;

private:
    QHash<QString, QString> m_values;
};

Q_DECLARE_METATYPE(PageFacts)
