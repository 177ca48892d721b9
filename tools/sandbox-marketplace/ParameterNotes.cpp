#include "ParameterNotes.h"

#include "Html.h"

#include <algorithm>

namespace sandbox {

ParameterNotes::ParameterNotes(const FormData &query)
    : m_query(query)
{
}

void ParameterNotes::understood(const QString &name, const QString &meaning)
{
    m_notes.append({name, meaning});
}

QString ParameterNotes::html() const
{
    QString c = QStringLiteral("<table class=\"list\" id=\"params\" style=\"width:auto\">"
                               "<tr><th>Parameter</th><th>Value</th><th>Understood as</th>"
                               "</tr>\n");
    for (const auto &item : m_query.items()) {
        const auto note = std::find_if(m_notes.begin(), m_notes.end(),
                                       [&](const auto &n) { return n.first == item.first; });
        const bool known = note != m_notes.end();
        c += QStringLiteral("<tr class=\"") +
             (known ? QStringLiteral("understood") : QStringLiteral("ignored")) +
             QStringLiteral("\"><td>") + Html::escape(item.first) + QStringLiteral("</td><td>") +
             Html::escape(item.second) + QStringLiteral("</td><td>") +
             (known ? Html::escape(note->second) : QStringLiteral("(ignored)")) +
             QStringLiteral("</td></tr>\n");
    }
    return c + QStringLiteral("</table>\n");
}

} // namespace sandbox
