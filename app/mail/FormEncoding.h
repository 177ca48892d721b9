#pragma once

#include <QString>

// Percent-encoding of free text for the contact form. Each character is taken by its code in
// the Western single-byte code page (windows-1252): ASCII letters and digits stay, every other
// code becomes "%" and two upper-case hex digits (space %20, CR LF %0D%0A). A character that
// code page cannot hold is sent as the numeric reference "&#N;" (N its Unicode code point),
// itself encoded, as browsers do for such forms.
QString encodeFormText(const QString &text);
