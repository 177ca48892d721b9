#pragma once

#include <QString>

namespace sandbox::Html {

// Everything echoed into a page goes through escape(); attribute values too.
QString escape(const QString &text);
// A complete page with the sandbox's plain look; head is markup added to the head (links).
QString document(const QString &title, const QString &body, const QString &style = {},
                 const QString &head = {});
// Percent-encodes a text for a query value (UTF-8), then escapes it for an attribute.
QString queryValue(const QString &text);

} // namespace sandbox::Html
