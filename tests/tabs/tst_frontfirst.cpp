#include "FakeWebBrowser.h"
#include "FrontFirst.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {
constexpr int tabCount = 5;
// The tab a lookup only brings along, as the Home tab.
constexpr int lastTab = 4;
// Long enough never to pass on a loaded machine, unless a test waits for it.
constexpr int neverMs = 600000;
} // namespace

class TestFrontFirst final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void lookup_data();
    void lookup();
    void pagesOutsideALookupStartAtOnce();
    void laterPageOfATabReplacesTheHeldOne();
    void pageAskedForAfterTheLookupStartsAtOnce();
    void nextLookupTakesOverHeldPages();
    void startAllStartsEveryHeldPageOnce();
    void lastTabWaitsForTheOtherPages_data();
    void lastTabWaitsForTheOtherPages();
    void refreshKeepsTheHeldPage();

private:
    void makePages(int graceMs, FrontFirst::Release release = FrontFirst::Release::WhenFrontIsIn);
    void load(int tab, const QString &page = {});
    QList<int> waiting() const;

    std::unique_ptr<QWidget> m_window;
    QList<FakeWebBrowser *> m_browsers;
    std::unique_ptr<FrontFirst> m_pages;
    QList<int> m_started;
    QStringList m_startedPages;
};

void TestFrontFirst::init()
{
    m_window = std::make_unique<QWidget>();
    m_browsers.clear();
    for (int tab = 0; tab < tabCount; ++tab)
        m_browsers.append(new FakeWebBrowser(m_window.get()));
    m_started.clear();
    m_startedPages.clear();
    makePages(neverMs);
}

void TestFrontFirst::cleanup()
{
    m_pages.reset();
    m_window.reset();
}

void TestFrontFirst::makePages(int graceMs, FrontFirst::Release release)
{
    m_pages = std::make_unique<FrontFirst>(
        QList<WebBrowser *>(m_browsers.cbegin(), m_browsers.cend()), release, graceMs);
}

void TestFrontFirst::load(int tab, const QString &page)
{
    const QString address = page.isEmpty() ? QStringLiteral("http://page/%1").arg(tab) : page;
    m_pages->load(tab, address, [this, tab, address] {
        m_started.append(tab);
        m_startedPages.append(address);
        m_browsers.at(tab)->navigate(address);
    });
}

QList<int> TestFrontFirst::waiting() const
{
    QList<int> out;
    for (int tab = 0; tab < tabCount; ++tab) {
        if (m_pages->isWaiting(tab))
            out.append(tab);
    }
    return out;
}

void TestFrontFirst::lookup_data()
{
    QTest::addColumn<bool>("coresToSpare"); // the held pages may go once the front one began
    QTest::addColumn<int>("front");
    QTest::addColumn<int>("last"); // the tab the lookup only brings along
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QList<int>>("startedAtOnce");
    QTest::addColumn<QList<int>>("startedAfterEvent");

    const QList<int> all = {0, 1, 2, 3, 4};
    // The last tab's page waits further, for the others (lastTabWaitsForTheOtherPages).
    QTest::newRow("first tab in front, the others once its page is in")
        << false << 0 << lastTab << all << "front loads" << QList<int>{0} << QList<int>{0, 1, 2, 3};
    QTest::newRow("tab in the middle in front, the others in the order asked")
        << false << 2 << lastTab << all << "front loads" << QList<int>{2} << QList<int>{2, 0, 1, 3};
    QTest::newRow("a lookup that brings nothing along: the home page goes with the others")
        << false << 0 << -1 << all << "front loads" << QList<int>{0} << all;
    QTest::newRow("home tab in front") << false << 4 << lastTab << all << "front loads"
                                       << QList<int>{4} << QList<int>{4, 0, 1, 2, 3};
    QTest::newRow("front tab without a page of this lookup: all at once")
        << false << 4 << lastTab << QList<int>{0, 1, 2, 3} << "nothing" << QList<int>{0, 1, 2, 3}
        << QList<int>{0, 1, 2, 3};
    QTest::newRow("a failed front page lets the others go")
        << false << 1 << lastTab << all << "front fails" << QList<int>{1} << QList<int>{1, 0, 2, 3};
    QTest::newRow("a slow front page: the others after the grace time, the last tab's after "
                  "another")
        << false << 0 << lastTab << all << "grace passes" << QList<int>{0} << all;
    QTest::newRow("another tab's page ending lets nobody go")
        << false << 0 << lastTab << all << "tab 4 loads" << QList<int>{0} << QList<int>{0};
    QTest::newRow("a held tab brought to the front starts at once, alone")
        << false << 0 << lastTab << all << "bring tab 3 to the front" << QList<int>{0}
        << QList<int>{0, 3};
    QTest::newRow("the front tab brought to the front again changes nothing")
        << false << 0 << lastTab << all << "bring tab 0 to the front" << QList<int>{0}
        << QList<int>{0};
}

void TestFrontFirst::lookup()
{
    QFETCH(bool, coresToSpare);
    QFETCH(int, front);
    QFETCH(int, last);
    QFETCH(QList<int>, pages);
    QFETCH(QString, event);
    QFETCH(QList<int>, startedAtOnce);
    QFETCH(QList<int>, startedAfterEvent);

    const auto release =
        coresToSpare ? FrontFirst::Release::WhenFrontHasBegun : FrontFirst::Release::WhenFrontIsIn;
    makePages(event == QLatin1String("grace passes") ? 10 : neverMs, release);
    {
        const FrontFirst::Lookup lookupRun(*m_pages, front, last);
        for (int tab : pages)
            load(tab);
    }
    QCOMPARE(m_started, startedAtOnce);
    // Every page not started yet shows as loading.
    QList<int> held = pages;
    for (int tab : startedAtOnce)
        held.removeOne(tab);
    QCOMPARE(waiting(), held);

    if (event == QLatin1String("front loads")) {
        m_browsers.at(front)->finishLoad();
    } else if (event == QLatin1String("front fails")) {
        PageLoad failed;
        failed.requestedUrl = failed.finalUrl = QStringLiteral("http://page/%1").arg(front);
        failed.httpStatus = 500;
        m_browsers.at(front)->finishLoad(failed);
    } else if (event == QLatin1String("grace passes")) {
        QTRY_COMPARE_WITH_TIMEOUT(m_started, startedAfterEvent, 30000);
    } else if (event == QLatin1String("front begins")) {
        m_browsers.at(front)->commitLoad();
    } else if (event.endsWith(QLatin1String(" begins"))) {
        m_browsers.at(event.mid(4, 1).toInt())->commitLoad();
    } else if (event.startsWith(QLatin1String("tab "))) {
        m_browsers.at(event.mid(4, 1).toInt())->finishLoad();
    } else if (event.startsWith(QLatin1String("bring tab "))) {
        m_pages->bringToFront(event.mid(10, 1).toInt());
    }
    QCOMPARE(m_started, startedAfterEvent);
    for (int tab : startedAfterEvent)
        held.removeOne(tab);
    QCOMPARE(waiting(), held);
}

void TestFrontFirst::pagesOutsideALookupStartAtOnce()
{
    // An option changed on a tab out of sight reloads that page at once.
    load(3);
    load(1);
    QCOMPARE(m_started, (QList<int>{3, 1}));
    QVERIFY(waiting().isEmpty());
}

void TestFrontFirst::laterPageOfATabReplacesTheHeldOne()
{
    {
        const FrontFirst::Lookup lookupRun(*m_pages, 0);
        load(0);
        load(2, QStringLiteral("http://old"));
        load(2, QStringLiteral("http://new"));
    }
    m_browsers.at(0)->finishLoad();
    QCOMPARE(m_started, (QList<int>{0, 2}));
    QCOMPARE(m_startedPages.last(), QStringLiteral("http://new"));
    QCOMPARE(m_browsers.at(2)->navigations(), QStringList{QStringLiteral("http://new")});
}

void TestFrontFirst::pageAskedForAfterTheLookupStartsAtOnce()
{
    {
        const FrontFirst::Lookup lookupRun(*m_pages, 0);
        load(0);
        load(1, QStringLiteral("http://lookup"));
    }
    // The user changes the sort order of the held tab: the newer page goes at once, and the
    // held one never.
    load(1, QStringLiteral("http://sorted"));
    QCOMPARE(m_started, (QList<int>{0, 1}));
    QVERIFY(waiting().isEmpty());
    m_browsers.at(0)->finishLoad();
    QCOMPARE(m_browsers.at(1)->navigations(), QStringList{QStringLiteral("http://sorted")});
}

void TestFrontFirst::nextLookupTakesOverHeldPages()
{
    {
        const FrontFirst::Lookup first(*m_pages, 0, lastTab);
        load(0, QStringLiteral("http://first/0"));
        load(1, QStringLiteral("http://first/1"));
        load(4, QStringLiteral("http://first/4"));
    }
    {
        const FrontFirst::Lookup second(*m_pages, 0, lastTab);
        load(0, QStringLiteral("http://second/0"));
        load(1, QStringLiteral("http://second/1"));
    }
    // What the first lookup still held waits for the second one's front page; a tab asked for
    // again waits with its newer page.
    QCOMPARE(waiting(), (QList<int>{1, 4}));
    m_browsers.at(0)->finishLoad();
    QCOMPARE(m_startedPages,
             (QStringList{QStringLiteral("http://first/0"), QStringLiteral("http://second/0"),
                          QStringLiteral("http://second/1")}));
    m_browsers.at(1)->finishLoad();
    QCOMPARE(m_startedPages.last(), QStringLiteral("http://first/4"));
    QVERIFY(waiting().isEmpty());
}

void TestFrontFirst::startAllStartsEveryHeldPageOnce()
{
    {
        const FrontFirst::Lookup lookupRun(*m_pages, 1);
        for (int tab = 0; tab < tabCount; ++tab)
            load(tab);
    }
    m_pages->startAll();
    QCOMPARE(m_started, (QList<int>{1, 0, 2, 3, 4}));
    m_browsers.at(1)->finishLoad();
    m_pages->startAll();
    QCOMPARE(m_started, (QList<int>{1, 0, 2, 3, 4}));
}

void TestFrontFirst::lastTabWaitsForTheOtherPages_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QList<int>>("startedAfterEvent");

    QTest::newRow("the other pages in, a failed one too")
        << "pages 1, 2 and 3 end" << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("one of them still loading") << "pages 1 and 2 end" << QList<int>{0, 1, 2, 3};
    QTest::newRow("the last tab brought to the front")
        << "bring tab 4 to the front" << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("the front tab's page ending again") << "front ends" << QList<int>{0, 1, 2, 3};
}

void TestFrontFirst::lastTabWaitsForTheOtherPages()
{
    // The home page is no page of the lookup the user waits for: it waits until the lookup's
    // own pages are in, and takes no core from them.
    QFETCH(QString, event);
    QFETCH(QList<int>, startedAfterEvent);

    QSignalSpy allStarted(m_pages.get(), &FrontFirst::allStarted);
    {
        const FrontFirst::Lookup lookupRun(*m_pages, 0, lastTab);
        for (int tab = 0; tab < tabCount; ++tab)
            load(tab);
    }
    m_browsers.at(0)->finishLoad();
    QCOMPARE(m_started, (QList<int>{0, 1, 2, 3}));
    QCOMPARE(waiting(), QList<int>{lastTab});
    QCOMPARE(allStarted.count(), 0);

    if (event == QLatin1String("pages 1, 2 and 3 end")) {
        m_browsers.at(1)->finishLoad();
        PageLoad failed;
        failed.requestedUrl = failed.finalUrl = QStringLiteral("http://page/2");
        failed.netError = -105;
        m_browsers.at(2)->finishLoad(failed);
        QCOMPARE(m_started, (QList<int>{0, 1, 2, 3}));
        m_browsers.at(3)->finishLoad();
    } else if (event == QLatin1String("pages 1 and 2 end")) {
        m_browsers.at(1)->finishLoad();
        m_browsers.at(2)->finishLoad();
    } else if (event == QLatin1String("bring tab 4 to the front")) {
        m_pages->bringToFront(lastTab);
    } else if (event == QLatin1String("front ends")) {
        m_browsers.at(0)->finishLoad();
    }
    QCOMPARE(m_started, startedAfterEvent);
    QCOMPARE(waiting().isEmpty(), startedAfterEvent.contains(lastTab));
    // What waits for the whole lookup (the version check) hears it once, when it is so.
    QCOMPARE(allStarted.count(), startedAfterEvent.contains(lastTab) ? 1 : 0);
}

void TestFrontFirst::refreshKeepsTheHeldPage()
{
    // The tab shows the last member; the lookup of the next one holds its page.
    load(1, QStringLiteral("http://page/liam"));
    m_browsers.at(1)->finishLoad();
    m_browsers.at(1)->clearCalls();
    {
        const FrontFirst::Lookup lookup(*m_pages, 0);
        load(0, QStringLiteral("http://page/mona-seller"));
        load(1, QStringLiteral("http://page/mona"));
    }
    QCOMPARE(m_pages->heldAddress(1), QStringLiteral("http://page/mona"));
    QCOMPARE(m_pages->heldAddress(2), QString());
    for (FakeWebBrowser *browser : std::as_const(m_browsers))
        browser->clearCalls();

    // A refresh, by hand or by the timer, brings back neither the last member nor anything
    // else: the held page is the fresh one.
    m_pages->refresh(1);
    QVERIFY(m_browsers.at(1)->calls.isEmpty());
    QCOMPARE(m_pages->heldAddress(1), QStringLiteral("http://page/mona"));
    m_pages->refresh(0);
    QCOMPARE(m_browsers.at(0)->calls.size(), 1);
    QCOMPARE(m_browsers.at(0)->calls.last().operation, QStringLiteral("refresh"));

    m_browsers.at(0)->finishLoad();
    QCOMPARE(m_browsers.at(1)->navigations(), QStringList{QStringLiteral("http://page/mona")});
}

QTEST_MAIN(TestFrontFirst)
#include "tst_frontfirst.moc"
