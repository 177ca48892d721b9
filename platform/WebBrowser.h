#pragma once

#include "PageFacts.h"
#include "PageLoad.h"

#include <functional>
#include <QByteArray>
#include <QObject>
#include <QString>

class PageDownload;
class QWidget;

// An embedded web view, in the words its callers use.
class WebBrowser : public QObject
{
    Q_OBJECT

public:
    // Command numbers of commandStateChanged.
    enum Command
    {
        NavigateForwardCommand = 1,
        NavigateBackCommand = 2,
    };

    enum PrintOption
    {
        PromptUser = 1,
        DontPromptUser = 2,
    };

    using FactsReader = std::function<void(const PageFacts &)>;

    using QObject::QObject;
    ~WebBrowser() override;

    // The control to place in a window; it belongs to the browser.
    virtual QWidget *widget() const = 0;

    // Starts loading at once (replacing a load in progress) and returns. Accepts local paths.
    virtual void navigate(const QString &address) = 0;
    // Sends postData as the form body of an HTTP POST and shows the answer.
    virtual void navigatePost(const QString &address, const QByteArray &postData) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void stop() = 0;
    // Loads again the page last asked for: the one loading, else the one shown.
    virtual void refresh() = 0;
    // Prints the page; printFinished follows once the job has ended.
    virtual void print(PrintOption option) = 0;

    virtual QString locationUrl() const = 0;
    // The address the browser was last asked for: the page it is loading, else the one shown.
    virtual QString requestedUrl() const = 0;
    // The page title, or the file name for a local file.
    virtual QString locationName() const = 0;
    // The page's own title, a local page's too; empty when it has none.
    virtual QString pageTitle() const = 0;
    // True from navigate until the page has finished loading.
    virtual bool busy() const = 0;

    // Highlights the matches of text on the page and makes the next one (the previous one when
    // backward) active; the same text again moves on. An empty text clears the highlights.
    // The answer arrives with findTextFinished.
    virtual void findText(const QString &text, bool backward) = 0;
    // Copies the selection of the page to the clipboard.
    virtual void copySelection() = 0;
    // True when the input focus is on the page.
    virtual bool hasFocus() const = 0;

    // Reads facts from the page on screen, out of reach of the page's own scripts, and gives
    // them to done while receiver lives. Nothing is given when another page begins to load
    // first: its own end comes, and the facts of that page are the ones to read.
    virtual void readFacts(const QList<PageFact> &facts, QObject *receiver, FactsReader done) = 0;

Q_SIGNALS:
    void commandStateChanged(int command, bool enable);
    // A load's answer has begun to arrive: its page replaces the one shown. Not raised for a
    // page that comes again under the address already shown (a reload).
    void loadCommitted();
    // A load has ended, at address (the page shown now), told in two steps, always both and in
    // this order. navigationCompleted is for those that act on the tab's own page: its address
    // box, its find bar, a filter page posted again (which may start the tab's next load).
    // documentCompleted follows for those that wait for the tab: pages held for the tab in
    // front, the loading markers.
    void navigationCompleted(const QString &address);
    void documentCompleted(const QString &address);
    // A load has ended: where it went and what the server or the network said. Sent again
    // when the title of that page arrives later.
    void pageLoaded(const PageLoad &load);
    void focusGained();
    void focusLost();
    // Printing without a dialog found no printer; printFinished(false) follows.
    void printerMissing();
    // A print job has ended (ok false: nothing was printed, also when there was no printer).
    void printFinished(bool ok);
    // activeMatch counts from 1; 0 with numberOfMatches 0 when nothing was found.
    void findTextFinished(const QString &text, int activeMatch, int numberOfMatches);
    // The page asked to show address in a new window: a link with a target, or a script
    // acting on a click. Pop-ups that no click asked for never get here.
    void newWindowRequested(const QString &address);
    // The page offers a file for saving; the receiver decides before it returns (PageDownload).
    void downloadRequested(PageDownload *download);
};
