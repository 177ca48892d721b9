#pragma once

#include <QString>

namespace sandbox::Html {

// Everything echoed into a page goes through escape(); attribute values too.
QString escape(const QString &text);
// A complete page with the sandbox's plain look.
QString document(const QString &title, const QString &body, const QString &style = {});
// Percent-encodes a text for a query value (UTF-8), then escapes it for an attribute.
QString queryValue(const QString &text);

} // namespace sandbox::Html
