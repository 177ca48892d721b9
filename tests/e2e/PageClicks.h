#pragma once

#include <functional>

class QWebEngineView;

// Clicks the middle of the page's first link with the mouse, as a user would: the engine
// treats it as the user's gesture, which a script's click is not.
void clickFirstLink(QWebEngineView *view);

// Clicks the first link until happened() holds: a page just shown again (Back, or its tab
// brought to the front) can take a moment before it takes clicks. False if it never did.
bool clickFirstLinkUntil(QWebEngineView *view, const std::function<bool()> &happened);

// Clicks the first link until the page leaves for it.
bool followFirstLink(QWebEngineView *view);
