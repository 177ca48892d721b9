#include "BrowserTab.h"
#include "DownloadPrompts.h"
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "SandboxedMainWindow.h"
#include "StatusPanels.h"
#include "WebBrowser.h"
#include "WindowParts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers where to save with a path chosen by the test, and keeps the messages.
class AnsweringPrompts final : public DownloadPrompts
{
public:
    QString chooseSavePath(const QString &suggestedPath) override
    {
        proposed.append(suggestedPath);
        if (answers.isEmpty())
            return answer;
        const QString next = answers.takeFirst();
        return next == offered ? suggestedPath : next;
    }
    void showFailure(const QString &message) override { failures.append(message); }
    void showNotice(const QString &message) override { notices.append(message); }

    // An answer that keeps the path the dialog proposes.
    static inline const QString offered = QStringLiteral("<offered>");
    // Taken one by one, before answer.
    QStringList answers;
    QString answer;
    QStringList proposed;
    QStringList failures;
    QStringList notices;
};

const QByteArray listings =
    "item,title,price\r\n1001,Brass carriage clock,42.50\r\n1002,Tin toy train,7.00\r\n";

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mode a new file of the user gets: from the umask, as any program of theirs makes it.
QFile::Permissions newFilePermissions()
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("reference")));
    return file.open(QIODevice::WriteOnly) ? file.permissions() : QFile::Permissions();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

// Files that marketplace pages offer, saved from the Home tab on the real engine against the
// sandbox: where the user said, complete, and nothing at all when cancelled or failed.
class TestDownloadsEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void offeredFileIsSaved_data();
    void offeredFileIsSaved();
    void longNameIsSaved_data();
    void longNameIsSaved();
    void replacesWhatIsThere_data();
    void replacesWhatIsThere();
    void sameNameAtOnce_data();
    void sameNameAtOnce();

private:
    // Saves the listings from the Home tab to path and waits until the status bar says so.
    void saveListingsTo(const QString &path);

    AnsweringPrompts m_prompts;
    SandboxedMainWindow m_app;
};

void TestDownloadsEndToEnd::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_app.setDownloadPrompts(&m_prompts);
    QVERIFY2(m_app.open(), qPrintable(m_app.errorString()));
}

void TestDownloadsEndToEnd::cleanupTestCase()
{
    m_app.close();
}

void TestDownloadsEndToEnd::cleanup()
{
    m_app.sandbox().clearFaults();
    m_prompts.answers.clear();
    m_prompts.answer.clear();
    m_prompts.proposed.clear();
    m_prompts.failures.clear();
    m_prompts.notices.clear();
    QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    for (const QString &name : downloads.entryList(QDir::Files | QDir::Hidden))
        downloads.remove(name);
}

void TestDownloadsEndToEnd::offeredFileIsSaved_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("suggestedName");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<qint64>("dropAfter");  // bytes of the body sent; -1 all of it
    QTest::addColumn<QByteArray>("saved");  // empty: nothing may be written
    QTest::addColumn<bool>("whileLoading"); // asked for while a slow page still loads

    QTest::newRow("attachment") << "/downloads/listings.csv"
                                << "listings.csv" << false << qint64(-1) << listings << false;
    QTest::newRow("asked for while a page loads")
        << "/downloads/listings.csv"
        << "listings.csv" << false << qint64(-1) << listings << true;
    QTest::newRow("type the browser does not show")
        << "/downloads/invoice-1001.pdf"
        << "invoice-1001.pdf" << false << qint64(-1)
        << QByteArray("%PDF-1.4\n% sandbox invoice 1001\n%%EOF\n") << false;
    QTest::newRow("save cancelled")
        << "/downloads/listings.csv"
        << "listings.csv" << true << qint64(-1) << QByteArray() << false;
    QTest::newRow("connection lost midway")
        << "/downloads/listings.csv"
        << "listings.csv" << false << qint64(20) << QByteArray() << false;
}

void TestDownloadsEndToEnd::offeredFileIsSaved()
{
    QFETCH(QString, path);
    QFETCH(QString, suggestedName);
    QFETCH(bool, cancel);
    QFETCH(qint64, dropAfter);
    QFETCH(QByteArray, saved);
    QFETCH(bool, whileLoading);

    const QString address = QStringLiteral("http://www.ebay.com") + path;
    if (dropAfter >= 0)
        QVERIFY(m_app.sandbox().setFault(QStringLiteral("drop"), address, dropAfter));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("saved-") + suggestedName);
    m_prompts.answer = cancel ? QString() : target;
    if (whileLoading) {
        const QString slow = QStringLiteral("http://www.ebay.com/sell.html");
        QVERIFY(m_app.sandbox().setFault(QStringLiteral("delay"), slow, 1500));
        m_app.window().tabs().browser(HomeTab)->navigate(slow);
        waitInEventLoop([] { return false; }, 200);
        QVERIFY(m_app.window().tabs().browser(HomeTab)->busy());
    }
    m_app.window().tabs().browser(HomeTab)->navigate(address);

    E2E_TRY_COMPARE_WITH_TIMEOUT(m_prompts.proposed.size(), 1, 30000);
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QCOMPARE(m_prompts.proposed.constFirst(), QDir(downloads).filePath(suggestedName));
    // Offering a file is no page load that goes on.
    E2E_TRY_VERIFY_WITH_TIMEOUT(!m_app.window().tabs().browser(HomeTab)->busy(), 30000);

    if (!saved.isEmpty()) {
        E2E_TRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), 30000);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);
        QVERIFY(m_prompts.failures.isEmpty());
        // The user's document, made as any new file of theirs is, not private to the program.
        QTemporaryDir elsewhere;
        QFile reference(elsewhere.filePath(QStringLiteral("reference")));
        QVERIFY(reference.open(QIODevice::WriteOnly));
        QCOMPARE(file.permissions(), reference.permissions());
        // Seen to arrive even when too small to show progress.
        E2E_TRY_COMPARE_WITH_TIMEOUT(
            findPart<StatusPanels>(m_app.window())->downloadProgress()->text(),
            QStringLiteral("saved-") + suggestedName + QStringLiteral(" saved"), 30000);
    } else if (dropAfter >= 0) {
        // Once, however often the engine resumed it; naming the file, not blaming the user.
        E2E_TRY_COMPARE_WITH_TIMEOUT(m_prompts.failures.size(), 1, 30000);
        const QString message = m_prompts.failures.constFirst();
        QVERIFY2(message.contains(QDir::toNativeSeparators(target)), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("cancel"), Qt::CaseInsensitive),
                 qPrintable(message));
    } else {
        QVERIFY(m_prompts.failures.isEmpty());
    }
    E2E_TRY_VERIFY_WITH_TIMEOUT(
        !findPart<StatusPanels>(m_app.window())->downloadProgress()->isVisible(), 30000);
    // Asked once, also when the engine tried again after the connection broke.
    QCOMPARE(m_prompts.proposed.size(), 1);
    // Only the finished file, under the chosen name; no part left behind. The engine removes
    // its own intermediate file of a broken download a moment after reporting the break.
    const QStringList expected =
        saved.isEmpty() ? QStringList() : QStringList{QStringLiteral("saved-") + suggestedName};
    E2E_TRY_COMPARE_WITH_TIMEOUT(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                                 expected, 10000);
    QCOMPARE(QDir(downloads).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestDownloadsEndToEnd::saveListingsTo(const QString &path)
{
    m_prompts.answer = path;
    const qsizetype asked = m_prompts.proposed.size();
    m_app.window().tabs().browser(HomeTab)->navigate(
        QStringLiteral("http://www.ebay.com/downloads/listings.csv"));
    // Once asked, the status bar shows this download until it is saved.
    E2E_TRY_COMPARE_WITH_TIMEOUT(m_prompts.proposed.size(), asked + 1, 30000);
    const QString saved = QFileInfo(path).fileName() + QStringLiteral(" saved");
    E2E_TRY_VERIFY_WITH_TIMEOUT(
        !m_prompts.failures.isEmpty() ||
            findPart<StatusPanels>(m_app.window())->downloadProgress()->text() == saved,
        30000);
    QVERIFY2(m_prompts.failures.isEmpty(), qPrintable(m_prompts.failures.join(QLatin1Char('\n'))));
}

void TestDownloadsEndToEnd::longNameIsSaved_data()
{
    QTest::addColumn<QString>("name");

    // A file system takes 255 bytes of UTF-8 for a name; the part file beside it as well.
    for (const int length : {245, 250, 255}) {
        QTest::addRow("%d characters", length)
            << QStringLiteral("n").repeated(length - 4) + QStringLiteral(".csv");
    }
    QTest::newRow("255 bytes in two-byte letters")
        << QStringLiteral("\u00E9").repeated(125) + QStringLiteral("n.csv");
    QTest::newRow("255 bytes in three-byte letters")
        << QStringLiteral("\u8ACB").repeated(83) + QStringLiteral("nn.csv");
    QTest::newRow("255 bytes in four-byte pictures")
        << QStringLiteral("\U0001F4C4").repeated(62) + QStringLiteral("nnn.csv");
}

void TestDownloadsEndToEnd::longNameIsSaved()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    saveListingsTo(folder.filePath(name));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(contentOf(folder.filePath(name)), listings);
    E2E_TRY_COMPARE_WITH_TIMEOUT(entriesOf(folder.path()), QStringList{name}, 10000);
}

void TestDownloadsEndToEnd::replacesWhatIsThere_data()
{
    QTest::addColumn<bool>("link");         // a link at the chosen path, else a file
    QTest::addColumn<bool>("linkedExists"); // the file there, or the one the link names
    QTest::addColumn<int>("permissions");   // of the file there, or of the one it names

    const QFile::Permissions privateFile = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions program = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::ExeOther;
    QTest::newRow("private file") << false << true << int(privateFile.toInt());
    QTest::newRow("link to a private file") << true << true << int(privateFile.toInt());
    QTest::newRow("link to a program") << true << true << int(program.toInt());
    QTest::newRow("link to nothing") << true << false << 0;
}

void TestDownloadsEndToEnd::replacesWhatIsThere()
{
    QFETCH(bool, link);
    QFETCH(bool, linkedExists);
    QFETCH(int, permissions);

    // The replace prompt has been answered: the download goes to a path where something is.
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString target = folder.filePath(QStringLiteral("listings.csv"));
    const QString linked = elsewhere.filePath(QStringLiteral("keep.txt"));
    const QByteArray kept = "the user's own file\n";
    const QString existing = link ? linked : target;
    QFile::Permissions keptPermissions;
    if (linkedExists) {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size());
        file.close();
        QVERIFY(file.setPermissions(QFile::Permissions::fromInt(permissions)));
        keptPermissions = QFileInfo(existing).permissions();
    }
    if (link)
        QVERIFY(QFile::link(linked, target));

    saveListingsTo(target);
    if (QTest::currentTestFailed())
        return;

    // A new file of the user in its place, the link itself replaced.
    const QFileInfo saved(target);
    QVERIFY(!saved.isSymLink());
    QCOMPARE(contentOf(target), listings);
    QCOMPARE(saved.permissions(), newFilePermissions());
    E2E_TRY_COMPARE_WITH_TIMEOUT(entriesOf(folder.path()), QStringList{saved.fileName()}, 10000);
    // Nothing written through the link: what it named is as it was, or still not there.
    if (link) {
        QCOMPARE(entriesOf(elsewhere.path()),
                 linkedExists ? QStringList{QStringLiteral("keep.txt")} : QStringList());
        if (linkedExists) {
            QCOMPARE(contentOf(linked), kept);
            QCOMPARE(QFileInfo(linked).permissions(), keptPermissions);
        }
    }
}

void TestDownloadsEndToEnd::sameNameAtOnce_data()
{
    QTest::addColumn<bool>("sameFileChosen"); // else the offered paths are kept

    QTest::newRow("offered names kept") << false;
    QTest::newRow("the same file chosen for both") << true;
}

void TestDownloadsEndToEnd::sameNameAtOnce()
{
    QFETCH(bool, sameFileChosen);

    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QTemporaryDir chosen;
    const QString folder = sameFileChosen ? chosen.path() : downloads;
    const QString first = QDir(folder).filePath(QStringLiteral("listings.csv"));
    const QString second = QDir(folder).filePath(QStringLiteral("listings (1).csv"));
    const QString offered = QDir(downloads).filePath(QStringLiteral("listings.csv"));
    m_prompts.answers = sameFileChosen
                            ? QStringList{first, first, AnsweringPrompts::offered}
                            : QStringList{AnsweringPrompts::offered, AnsweringPrompts::offered};

    // The first file comes a byte at a time: it is still being saved when the second one, of
    // the same name from another site, is offered.
    const QString address = QStringLiteral("http://www.ebay.com/downloads/listings.csv");
    QVERIFY(m_app.sandbox().setFault(QStringLiteral("trickle"), address, 50, 1));
    m_app.window().tabs().browser(HomeTab)->navigate(address);
    E2E_TRY_COMPARE_WITH_TIMEOUT(m_prompts.proposed.size(), 1, 30000);
    m_app.window().tabs().browser(HomeTab)->navigate(
        QStringLiteral("http://www.ebay.co.uk/downloads/listings.csv"));

    // The status bar tells that a file was saved once no download runs any more.
    const qsizetype prompts = sameFileChosen ? 3 : 2;
    E2E_TRY_VERIFY_WITH_TIMEOUT(m_prompts.proposed.size() == prompts &&
                                    findPart<StatusPanels>(m_app.window())
                                        ->downloadProgress()
                                        ->text()
                                        .endsWith(QLatin1String(" saved")),
                                30000);
    QCOMPARE(contentOf(first), listings);
    QCOMPARE(contentOf(second), listings);
    QVERIFY2(m_prompts.failures.isEmpty(), qPrintable(m_prompts.failures.join(QLatin1Char('\n'))));
    if (sameFileChosen) {
        // Told, and asked again with a name of its own.
        QCOMPARE(m_prompts.proposed, QStringList({offered, offered, second}));
        QCOMPARE(m_prompts.notices.size(), 1);
        QVERIFY2(m_prompts.notices.constFirst().contains(QDir::toNativeSeparators(first)),
                 qPrintable(m_prompts.notices.constFirst()));
    } else {
        QCOMPARE(m_prompts.proposed, QStringList({offered, second}));
        QCOMPARE(m_prompts.notices, QStringList());
    }
    E2E_TRY_COMPARE_WITH_TIMEOUT(
        entriesOf(folder),
        QStringList({QStringLiteral("listings (1).csv"), QStringLiteral("listings.csv")}), 10000);
}

QTEST_MAIN(TestDownloadsEndToEnd)
#include "tst_downloads_e2e.moc"
