#pragma once

#include <QString>
#include <QtGlobal>

// Reading a server's answer the way the download window needs it.
namespace HttpAnswer {

// The (at most) three characters from position 10 of the header text: the status code of the
// status line that opens it.
QString statusCode(const QString &headerText);

// The header text up to and including its first CR, or "<nothing>" when it has none.
QString firstLine(const QString &headerText);

// What a Content-Length announces.
struct Length
{
    enum Kind
    {
        Usable,   // a whole number from 1 to 2^31-1
        Unusable, // missing, zero, negative or not a number
        TooLarge, // beyond what a 32-bit length holds
    };
    Kind kind = Unusable;
    qint32 bytes = 0;
};

// The leading numeric part of the text (spaces, a sign, digits, a fraction), rounded to a whole
// number with halves to the even neighbour.
Length parseLength(const QString &text);

} // namespace HttpAnswer
