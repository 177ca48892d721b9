#pragma once

#include "FormData.h"

#include <QList>
#include <QPair>
#include <QString>

namespace sandbox {

// What a page made of each query parameter, in the order they came; shown on the page so
// the reader sees which ones were honoured and which ignored.
class ParameterNotes final
{
public:
    explicit ParameterNotes(const FormData &query);

    void understood(const QString &name, const QString &meaning);
    // The table id="params": every parameter with what it meant, or "(ignored)".
    QString html() const;

private:
    const FormData &m_query;
    QList<QPair<QString, QString>> m_notes;
};

} // namespace sandbox
