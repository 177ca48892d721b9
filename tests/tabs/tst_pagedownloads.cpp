/*
 * Checks which save path PageDownloads proposes and accepts when two downloads would go to one
 * file. A Window builds a PageDownloads over fake browsers; offer() sends a FakePageDownload
 * through one browser's downloadRequested signal, PageDownloads asks the shared AnsweringPrompts
 * for a path, and the test reads what the prompts and the download recorded. Answers have to be
 * queued before the offer, since they are taken in order and an empty queue means cancel. A
 * download that was given a path counts as running until the test calls end() or destroys its
 * Window.
 */
#include "DownloadPrompts.h"
#include "FakeWebBrowser.h"
#include "PageDownload.h"
#include "PageDownloads.h"
#include "StatusPanels.h"
#include "TabList.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// A file a page offers; it records what it was told and ends when the test says.
class FakePageDownload final : public PageDownload
{
public:
    explicit FakePageDownload(const QString &name, QObject *parent)
        : PageDownload(parent)
        , m_name(name)
    {
    }

    QString address() const override
    {
        return QStringLiteral("http://www.ebay.com/downloads/") + m_name;
    }
    QString suggestedFileName() const override { return m_name; }
    void saveTo(const QString &path) override { savedTo = path; }
    // Only notes the call and emits nothing, so finished comes from end() alone.
    void cancel() override { cancelled = true; }
    void end(bool ok, const QString &error = QString()) { Q_EMIT finished(ok, error); }

    // Stays empty until saveTo() is called, which is how a test tells that no path was accepted.
    QString savedTo;
    bool cancelled = false;

private:
    QString m_name;
};

// Answers where to save in turn, an empty answer cancelling; keeps what it was asked and told.
class AnsweringPrompts final : public DownloadPrompts
{
public:
    QString chooseSavePath(const QString &suggestedPath) override
    {
        proposed.append(suggestedPath);
        // Running out of answers cancels as well, so a test that expects a cancel queues nothing,
        // and being asked again after a notice ends there.
        const QString next = answers.isEmpty() ? QString() : answers.takeFirst();
        // The marker is swapped for the proposal: with offered queued and "listings (1).csv"
        // proposed, that proposed path comes back.
        return next == offered ? suggestedPath : next;
    }
    void showFailure(const QString &message) override { failures.append(message); }
    void showNotice(const QString &message) override { notices.append(message); }

    // An answer that keeps the path the dialog proposes.
    static inline const QString offered = QStringLiteral("<offered>");
    QStringList answers;
    QStringList proposed;
    QStringList failures;
    QStringList notices;
};

// What a main window gives its downloads: tabs whose pages offer files, and a status bar.
struct Window
{
    explicit Window(DownloadPrompts &prompts)
    {
        for (int tab = 0; tab < TabCount; ++tab)
            browsers.append(new FakeWebBrowser(&widget));
        // PageDownloads gets the list here, after the loop has put one fake browser per tab into
        // it.
        downloads = std::make_unique<PageDownloads>(browsers, new StatusPanels(&widget), prompts);
    }

    // The Home tab's page offers a file of that name.
    FakePageDownload *offer(const QString &name)
    {
        auto *download = new FakePageDownload(name, &widget);
        // The tests read the prompts and the download as soon as this returns, without running an
        // event loop, so PageDownloads has to respond within the emit and leave the download
        // alive.
        Q_EMIT browsers.constLast()->downloadRequested(download);
        return download;
    }

    // Members are destroyed in reverse order, so PageDownloads goes before the widget that is
    // parent to the browsers and the offered downloads. Keep the widget first.
    QWidget widget;
    QList<WebBrowser *> browsers;
    std::unique_ptr<PageDownloads> downloads;
};

QString downloadsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString inDownloads(const QString &name)
{
    return QDir(downloadsFolder()).filePath(name);
}

} // namespace

// Two downloads of the run never go to one file at once: the file of the one still running
// does not exist yet, so the save dialog would not ask before the later one replaced it.
class TestPageDownloads final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void offeredPath_data();
    void offeredPath();
    void chosenPathOfARunningDownload_data();
    void chosenPathOfARunningDownload();
    void nameIsFreeOnceTheDownloadEnds_data();
    void nameIsFreeOnceTheDownloadEnds();

private:
    // Shared by the windows of a test, so the last proposal is found here whichever window asked.
    // As a member it also outlives the windows that refer to it.
    AnsweringPrompts m_prompts;
};

void TestPageDownloads::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestPageDownloads::init()
{
    // An answer left over from an earlier row would be taken by the next row's first download.
    m_prompts.answers.clear();
    m_prompts.proposed.clear();
    m_prompts.failures.clear();
    m_prompts.notices.clear();
    QDir folder(downloadsFolder());
    QVERIFY(folder.removeRecursively() && folder.mkpath(QStringLiteral(".")));
}

void TestPageDownloads::offeredPath_data()
{
    QTest::addColumn<QStringList>("running");  // downloads being saved in the Downloads folder
    QTest::addColumn<QStringList>("existing"); // files there
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("offered"); // the name proposed in the Downloads folder

    const QString listings = QStringLiteral("listings.csv");
    QTest::newRow("nothing running") << QStringList() << QStringList() << listings << listings;
    QTest::newRow("another name running")
        << QStringList{QStringLiteral("invoice.pdf")} << QStringList() << listings << listings;
    // The number goes before the extension, and a running download is enough to cause it: no
    // listings.csv exists on disk in this row.
    QTest::newRow("that name running")
        << QStringList{listings} << QStringList() << listings << "listings (1).csv";
    // Counting goes on past 1 while the numbered name is itself being saved.
    QTest::newRow("that name and its next running")
        << QStringList{listings, QStringLiteral("listings (1).csv")} << QStringList() << listings
        << "listings (2).csv";
    // A numbered name must be free on disk too, so (1) is skipped because of the file and (2) is
    // offered.
    QTest::newRow("next name a file already")
        << QStringList{listings} << QStringList{QStringLiteral("listings (1).csv")} << listings
        << "listings (2).csv";
    // The save dialog asks before it replaces a file that is there.
    QTest::newRow("that name a file only")
        << QStringList() << QStringList{listings} << listings << listings;
    // U+202E makes the text after it display right to left, so this name would look like
    // "invoiceexe.pdf". The character is expected to be dropped before the name is compared with
    // the running ones; otherwise no clash would be seen and no number added.
    QTest::newRow("hostile name running")
        << QStringList{QStringLiteral("invoicefdp.exe")} << QStringList()
        << QStringLiteral("invoice\u202Efdp.exe") << "invoicefdp (1).exe";
    // The name has 251 + 4 = 255 characters, a common file system limit. Adding " (1)" takes 4
    // more, so the stem is cut to 247: 247 + 4 + 4 = 255.
    QTest::newRow("longest name running")
        << QStringList{QStringLiteral("n").repeated(251) + QStringLiteral(".pdf")} << QStringList()
        << QStringLiteral("n").repeated(251) + QStringLiteral(".pdf")
        << QStringLiteral("n").repeated(247) + QStringLiteral(" (1).pdf");
}

void TestPageDownloads::offeredPath()
{
    QFETCH(QStringList, running);
    QFETCH(QStringList, existing);
    QFETCH(QString, suggested);
    QFETCH(QString, offered);

    for (const QString &name : existing) {
        QFile file(inDownloads(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Window window(m_prompts);
    for (const QString &name : running) {
        // An exact path is answered, so which names are running does not depend on what gets
        // proposed.
        m_prompts.answers = {inDownloads(name)};
        QCOMPARE(window.offer(name)->savedTo, inDownloads(name));
    }

    // The queue is empty by now, so this download is cancelled, but the prompts note the proposal
    // before they answer.
    FakePageDownload *download = window.offer(suggested);
    QCOMPARE(m_prompts.proposed.constLast(), inDownloads(offered));
    QVERIFY(download->cancelled);
}

void TestPageDownloads::chosenPathOfARunningDownload_data()
{
    // Paths relative to a folder that holds "save" (with "sub" in it) and "link" to "save".
    QTest::addColumn<QString>("chosen");                 // for the second download
    QTest::addColumn<QStringList>("answersAfterNotice"); // empty: cancel
    QTest::addColumn<int>("notices");
    QTest::addColumn<QString>("savedAs"); // empty: the second download is cancelled

    const QString offered = AnsweringPrompts::offered;
    const QString same = QStringLiteral("save/listings.csv");
    const QString numbered = QStringLiteral("save/listings (1).csv");
    // The new proposal is expected in the folder just chosen, not in Downloads.
    QTest::newRow("numbered name kept") << same << QStringList{offered} << 1 << numbered;
    QTest::newRow("cancelled when asked again") << same << QStringList() << 1 << QString();
    // Each choice of the running file costs one notice: same, same, then the proposal gives two
    // notices and listings (1).csv.
    QTest::newRow("same file chosen twice more")
        << same << QStringList{same, offered} << 2 << numbered;
    // The same file under another spelling, so comparing the path strings as given would miss the
    // clash.
    QTest::newRow("through a parent folder")
        << QStringLiteral("save/sub/../listings.csv") << QStringList{offered} << 1 << numbered;
    // Only resolving the link shows the clash, yet the saved path keeps the folder as the user
    // chose it.
    QTest::newRow("through a linked folder")
        << QStringLiteral("link/listings.csv") << QStringList{offered} << 1
        << QStringLiteral("link/listings (1).csv");
    QTest::newRow("another file beside it") << QStringLiteral("save/other.csv") << QStringList()
                                            << 0 << QStringLiteral("save/other.csv");
}

void TestPageDownloads::chosenPathOfARunningDownload()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, answersAfterNotice);
    QFETCH(int, notices);
    QFETCH(QString, savedAs);

    QTemporaryDir root;
    const QDir folder(root.path());
    QVERIFY(folder.mkpath(QStringLiteral("save/sub")));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("save")),
                        folder.filePath(QStringLiteral("link"))));
    const QString first = folder.filePath(QStringLiteral("save/listings.csv"));

    Window window(m_prompts);
    // The first answer goes to the running download, the second to the one that clashes with it.
    m_prompts.answers = {first, folder.filePath(chosen)};
    // The marker is passed on bare; joined to the folder it would no longer equal offered and
    // would be taken for a file name.
    for (const QString &answer : std::as_const(answersAfterNotice))
        m_prompts.answers.append(answer == AnsweringPrompts::offered ? answer
                                                                     : folder.filePath(answer));
    FakePageDownload *running = window.offer(QStringLiteral("listings.csv"));
    QCOMPARE(running->savedTo, first);

    FakePageDownload *second = window.offer(QStringLiteral("listings.csv"));
    QCOMPARE(m_prompts.notices.size(), notices);
    for (const QString &notice : std::as_const(m_prompts.notices))
        QVERIFY2(notice.contains(QStringLiteral("listings.csv")), qPrintable(notice));
    // cleanPath() removes "sub/.." but does not resolve links, so the linked row still has to
    // match by its "link" spelling. An empty path stays empty for the cancelled row.
    QCOMPARE(QDir::cleanPath(second->savedTo),
             savedAs.isEmpty() ? QString() : folder.filePath(savedAs));
    QCOMPARE(second->cancelled, savedAs.isEmpty());
    QVERIFY(!running->cancelled);
    QVERIFY(m_prompts.failures.isEmpty());
}

void TestPageDownloads::nameIsFreeOnceTheDownloadEnds_data()
{
    QTest::addColumn<QString>("ending"); // of a download in another window
    QTest::addColumn<QString>("offered");

    // No branch of the test matches an empty ending, so the first download keeps its name, even
    // against another window.
    QTest::newRow("still running") << QString() << "listings (1).csv";
    // The fake writes no file, so the plain name is free again as soon as the download ends.
    QTest::newRow("saved") << "saved"
                           << "listings.csv";
    QTest::newRow("failed") << "failed"
                            << "listings.csv";
    QTest::newRow("cancelled") << "cancelled"
                               << "listings.csv";
    QTest::newRow("window closed") << "window closed"
                                   << "listings.csv";
}

void TestPageDownloads::nameIsFreeOnceTheDownloadEnds()
{
    QFETCH(QString, ending);
    QFETCH(QString, offered);

    const QString listings = QStringLiteral("listings.csv");
    // Held by pointer so that the "window closed" row can destroy the window, and its running
    // download with it, before the second window is made.
    auto other = std::make_unique<Window>(m_prompts);
    m_prompts.answers = {AnsweringPrompts::offered};
    FakePageDownload *download = other->offer(listings);
    QCOMPARE(download->savedTo, inDownloads(listings));
    if (ending == QLatin1String("saved"))
        download->end(true);
    else if (ending == QLatin1String("failed"))
        download->end(false, QStringLiteral("The server went away."));
    else if (ending == QLatin1String("cancelled"))
        download->end(false);
    else if (ending == QLatin1String("window closed"))
        other.reset();

    Window window(m_prompts);
    window.offer(listings);
    QCOMPARE(m_prompts.proposed.constLast(), inDownloads(offered));
}

QTEST_MAIN(TestPageDownloads)
#include "tst_pagedownloads.moc"
