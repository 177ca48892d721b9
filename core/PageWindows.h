#pragma once

#include <QString>

// What a page may open in a new window, which the program shows in its Home tab.
namespace PageWindows {

// False for addresses that carry their own document or show another page's source (data:,
// view-source:, javascript:): opened by the program itself, their scripts would run with none
// of the limits the page that asked for them had.
bool mayOpen(const QString &address);

} // namespace PageWindows
