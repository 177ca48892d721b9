#pragma once

#include "PageReading.h"

#include <functional>

class QObject;
class WebBrowser;

// Reads the page a load for target ended on, once: how it ended and what it says of the
// member. done runs on receiver's thread, and not at all once receiver is gone or the browser
// has loaded another page meanwhile.
void readEndedPage(WebBrowser *browser, const LookupTarget &target, const PageLoad &load,
                   QObject *receiver, std::function<void(const PageReading &)> done);
