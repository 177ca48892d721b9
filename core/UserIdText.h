#pragma once

#include <QString>

// What a user typed as a member's user ID. No member's ID is made of blanks, so text of blanks
// only is no ID at all: it is neither looked up, nor added to favorites, nor mailed to.
namespace UserIdText {

bool isBlank(const QString &text);
// The text as typed, or an empty text when it is blank.
QString orEmpty(const QString &text);

} // namespace UserIdText
