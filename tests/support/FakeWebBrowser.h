#pragma once

#include "WebBrowser.h"

#include <initializer_list>
#include <QList>
#include <utility>

class QWidget;

// A browser that records what it was asked to do. Navigation changes the address at once
// and stays busy until the test calls finishLoad.
class FakeWebBrowser final : public WebBrowser
{
    Q_OBJECT

public:
    struct Call
    {
        // "navigate", "post", "back", "forward", "stop", "refresh", "print", "find",
        // "find backward", "copy"
        QString operation;
        QString address; // the search text of a find
        QByteArray postData;
        int printOption = 0;
    };

    explicit FakeWebBrowser(QWidget *parentWidget);

    QWidget *widget() const override;
    void navigate(const QString &address) override;
    void navigatePost(const QString &address, const QByteArray &postData) override;
    void goBack() override;
    void goForward() override;
    void stop() override;
    void refresh() override;
    void print(PrintOption option) override;
    QString locationUrl() const override;
    QString requestedUrl() const override;
    QString locationName() const override;
    QString pageTitle() const override;
    bool busy() const override;
    void findText(const QString &text, bool backward) override;
    void copySelection() override;
    bool hasFocus() const override;
    // Answers at once with the facts of setFacts that were asked for.
    void readFacts(const QList<PageFact> &facts, QObject *receiver, FactsReader done) override;

    // The answer of the load in progress begins to arrive.
    void commitLoad() { Q_EMIT loadCommitted(); }
    // Ends the load in progress: not busy, then the completion events; the page shown is the
    // one asked for.
    void finishLoad();
    // Ends it the way load says: the location becomes its final address and title.
    void finishLoad(const PageLoad &load);
    void setBusy(bool busy) { m_busy = busy; }
    void setLocation(const QString &address, const QString &name = {});
    // A local page's own title; a web page's is its name.
    void setPageTitle(const QString &title) { m_pageTitle = title; }
    // Finds answer with these counts; the active match moves like the real page's.
    void setMatchCount(int matches) { m_matches = matches; }
    // Printing without a dialog finds no printer, as on a machine with none set up.
    void setPrinterMissing(bool missing) { m_printerMissing = missing; }
    // What the page on screen answers to readFacts.
    void setFacts(const PageFacts &facts) { m_facts = facts; }
    // Answers written as name and text pairs.
    static PageFacts answers(std::initializer_list<std::pair<const char *, const char *>> values)
    {
        PageFacts facts;
        for (const auto &[name, value] : values)
            facts.insert(QString::fromUtf8(name), QString::fromUtf8(value));
        return facts;
    }

    QList<Call> calls;
    QStringList navigations() const; // addresses of navigate and post calls, in order
    void clearCalls() { calls.clear(); }

private:
    QWidget *m_widget;
    QString m_location;
    QString m_name;
    QString m_pageTitle;
    bool m_busy = false;
    int m_matches = 0;
    int m_activeMatch = 0;
    QString m_findText;
    QString m_requested;
    PageFacts m_facts;
    bool m_printerMissing = false;
};
