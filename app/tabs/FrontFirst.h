#pragma once

#include <functional>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class WebBrowser;

// The pages of one lookup, the tab in front first: its page starts at once, the pages of the
// tabs out of sight wait until it is on its way or in (or a grace time has passed), so that
// they do not take from the page the user looks at what it needs. Every held page still starts
// in the same lookup, in the order it was asked for; a tab brought to the front starts its
// page at once. A lookup may name a tab whose page it only brings along (the home page): that
// page waits, out of sight, until the lookup's other pages are in as well.
class FrontFirst final : public QObject
{
    Q_OBJECT

public:
    using Start = std::function<void()>;
    static constexpr int defaultGraceMs = 1500;

    // When the held pages may start.
    enum class Release
    {
        // Once the front page is in: the pages would share the cores with it.
        WhenFrontIsIn,
        // Once the front page's answer has begun to arrive. With a core for each page they
        // then take nothing the front page needs; started with it, they slow its start.
        WhenFrontHasBegun,
    };
    // The release that suits a machine with this many cores.
    static Release releaseFor(int cores);

    // browsers by tab index.
    explicit FrontFirst(QList<WebBrowser *> browsers, Release release, int graceMs = defaultGraceMs,
                        QObject *parent = nullptr);

    // The loads asked for while a Lookup lives make up one lookup.
    class Lookup final
    {
    public:
        // lastTab: the tab whose page this lookup only brings along; -1 for none.
        Lookup(FrontFirst &pages, int frontTab, int lastTab = -1);
        ~Lookup();
        Lookup(const Lookup &) = delete;
        Lookup &operator=(const Lookup &) = delete;

    private:
        FrontFirst &m_pages;
    };

    // Starts a page of tab now, or holds it while a lookup runs with another tab in front. A
    // later page of the same tab replaces a held one. address names the page.
    void load(int tab, const QString &address, Start start);
    void bringToFront(int tab);
    // Starts every held page now.
    void startAll();
    // A held page counts as loading for whoever shows the state of the tab.
    bool isWaiting(int tab) const;
    bool holdsPages() const { return !m_held.isEmpty(); }
    // The address of the page held for tab; empty when none is held.
    QString heldAddress(int tab) const;
    // Loads the page tab was last asked for again. A held page is that page already: it
    // stays held, and comes fresh when its turn comes.
    void refresh(int tab);

Q_SIGNALS:
    // The last held page has started: whatever else a lookup brings may go now.
    void allStarted();

private:
    struct Held
    {
        int tab;
        QString address;
        Start start;
    };

    void begin(int frontTab, int lastTab);
    void end();
    // Starts the held pages once the front one is in: the last tab's after the others.
    void startHeld();
    void onHeldPageIn();
    void stopWatching();
    Start take(int tab);

    QList<WebBrowser *> m_browsers;
    QList<Held> m_held;
    Release m_release;
    QTimer m_grace;
    QMetaObject::Connection m_frontWatch;
    QMetaObject::Connection m_frontBegunWatch;
    // The pages started ahead of the last tab's, until each is in.
    QList<QMetaObject::Connection> m_heldWatches;
    int m_heldLoading = 0;
    int m_lastTab = -1;
    int m_front = -1;
    bool m_inLookup = false;
    bool m_frontStarted = false;
};
