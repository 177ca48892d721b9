#include "UserIdText.h"

bool UserIdText::isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString UserIdText::orEmpty(const QString &text)
{
    return isBlank(text) ? QString() : text;
}
