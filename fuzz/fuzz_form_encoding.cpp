#include "FuzzText.h"

#include "FormEncoding.h"

namespace {

bool isAsciiAlnum(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isUpperHex(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

} // namespace

// Free text typed or pasted into the contact form, sent in the form body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (const QString &text : fuzz::texts(data, size)) {
        const QString encoded = encodeFormText(text);
        // Nothing but letters, digits and "%XX" may reach the body: no separator slips through.
        for (qsizetype i = 0; i < encoded.size(); ++i) {
            const char16_t c = encoded.at(i).unicode();
            if (isAsciiAlnum(c))
                continue;
            fuzz::require(c == u'%' && i + 2 < encoded.size(), "'%' has two characters after it");
            fuzz::require(isUpperHex(encoded.at(i + 1).unicode()) &&
                              isUpperHex(encoded.at(i + 2).unicode()),
                          "'%' is followed by two upper-case hex digits");
            i += 2;
        }
    }
    return 0;
}
