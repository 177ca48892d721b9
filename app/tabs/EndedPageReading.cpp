#include "EndedPageReading.h"

#include "WebBrowser.h"

void readEndedPage(WebBrowser *browser, const LookupTarget &target, const PageLoad &load,
                   QObject *receiver, std::function<void(const PageReading &)> done)
{
    if (PageReadings::needsNoAnswers(load)) {
        done(PageReadings::read(target, load, {}));
        return;
    }
    // One read for the outcome and the facts.
    browser->readFacts(PageReadings::questions(target, load), receiver,
                       [target, load, done = std::move(done)](const PageFacts &answers) {
                           done(PageReadings::read(target, load, answers));
                       });
}
