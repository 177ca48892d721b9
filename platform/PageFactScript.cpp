#include "PageFactScript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString kindName(PageFact::Kind kind)
{
    switch (kind) {
    case PageFact::Kind::Phrase:
        return QStringLiteral("phrase");
    case PageFact::Kind::Element:
        return QStringLiteral("element");
    case PageFact::Kind::Text:
        return QStringLiteral("text");
    case PageFact::Kind::Attribute:
        return QStringLiteral("attribute");
    case PageFact::Kind::TextStartingWith:
        return QStringLiteral("textStartingWith");
    }
    return {};
}

// The text a phrase is looked for in is the page's text with its spaces run together and in
// lower case; the phrases are written the same way.
QJsonArray phrases(const QStringList &list)
{
    QJsonArray array;
    for (const QString &phrase : list)
        array.append(phrase.simplified().toLower());
    return array;
}

// Only the answers leave the page: never more than a short text per fact. The visible text
// leaves out scripts and styles, whose contents the user never reads.
const char reader[] = R"JS(
(function (facts, maxLength) {
    'use strict';
    var answer = {};
    var pageText = null;
    function visibleText() {
        if (pageText !== null)
            return pageText;
        var parts = [];
        var root = document.body || document.documentElement;
        var hidden = { SCRIPT: true, STYLE: true, NOSCRIPT: true, TEMPLATE: true };
        if (root) {
            var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, null);
            for (var node = walker.nextNode(); node; node = walker.nextNode()) {
                var parent = node.parentNode;
                if (parent && hidden[parent.nodeName.toUpperCase()])
                    continue;
                parts.push(node.nodeValue);
            }
        }
        pageText = parts.join(' ').replace(/\s+/g, ' ').toLowerCase();
        return pageText;
    }
    function shortened(text) {
        return String(text === null || text === undefined ? '' : text)
            .replace(/\s+/g, ' ').trim().slice(0, maxLength);
    }
    facts.forEach(function (fact) {
        try {
            if (fact.kind === 'phrase') {
                var text = visibleText();
                if (fact.phrases.some(function (phrase) { return text.indexOf(phrase) >= 0; }))
                    answer[fact.name] = 'true';
                return;
            }
            if (fact.kind === 'textStartingWith') {
                var candidates = document.querySelectorAll(fact.selector);
                for (var i = 0; i < candidates.length; ++i) {
                    var found = shortened(candidates[i].textContent);
                    var lower = found.toLowerCase();
                    if (fact.phrases.some(function (phrase) { return lower.indexOf(phrase) === 0; })) {
                        answer[fact.name] = found;
                        return;
                    }
                }
                return;
            }
            var element = document.querySelector(fact.selector);
            if (!element)
                return;
            if (fact.kind === 'element') {
                answer[fact.name] = 'true';
            } else if (fact.kind === 'text') {
                answer[fact.name] = shortened(element.textContent);
            } else if (fact.kind === 'attribute') {
                var value = element.getAttribute(fact.attribute);
                if (value !== null)
                    answer[fact.name] = shortened(value);
            }
        } catch (error) {
            // A selector the engine does not know answers nothing, like an absent element.
        }
    });
    return answer;
})
)JS";
} // namespace

QString PageFactScript::source(const QList<PageFact> &facts)
{
    QJsonArray list;
    for (const PageFact &fact : facts) {
        QJsonObject item;
        item.insert(QStringLiteral("name"), fact.name);
        item.insert(QStringLiteral("kind"), kindName(fact.kind));
        item.insert(QStringLiteral("phrases"), phrases(fact.phrases));
        item.insert(QStringLiteral("selector"), fact.selector);
        item.insert(QStringLiteral("attribute"), fact.attributeName);
        list.append(item);
    }
    // JSON is a JavaScript expression: names and selectors arrive as data, never as code.
    return QString::fromUtf8(reader).trimmed() + QLatin1Char('(') +
           QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)) +
           QStringLiteral(", ") + QString::number(PageFacts::MaxTextLength) + QStringLiteral(");");
}
