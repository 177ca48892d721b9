#include "DownloadWindow.h"
#include "FakeTransfer.h"
#include "MessageBoxAnswerer.h"
#include "MessageBoxes.h"
#include "PartialFile.h"
#include "TestFiles.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// DownloadWindow::download against answers no real server gives easily: odd lengths, bodies that do
// not match them, a stopped clock.
class TestDownloadScripted final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void unusableLengthEndsQuietly_data();
    void unusableLengthEndsQuietly();
    void lengthBeyond32BitsIsAnError();
    void showsProgressAfterEveryChunk();
    void bodyLongerThanAnnouncedIsRefused();
    void shortBodyAsksToResume_data();
    void shortBodyAsksToResume();
    void noConnection();
    void redirectNotFollowed();
    void acceptanceCheckDecides_data();
    void acceptanceCheckDecides();
    void allowanceBoundsTheFile_data();
    void allowanceBoundsTheFile();

private:
    FakeTransfer::Answer ok(const QByteArray &body, const QString &length = {}) const;
    void verifyDestinationUntouched() const;
    QStringList requestHeaders() const;
    QString label(const char *name) const;

    QTemporaryDir *m_dir = nullptr;
    FakeTransfer *m_transfer = nullptr;
    MessageBoxes *m_boxes = nullptr;
    DownloadWindow *m_window = nullptr;
    MessageBoxAnswerer *m_answerer = nullptr;
    QString m_destination;
    const QString m_url = QStringLiteral("http://www.tessaly.example/downloads/updates/f.bin");
    const QByteArray m_old = QByteArrayLiteral("the installed version");
};

void TestDownloadScripted::initTestCase()
{
    QVERIFY2(QFile::exists(TestFiles::Animation()), "run through ctest after building");
    QLocale::setDefault(QLocale::c());
}

void TestDownloadScripted::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_destination = m_dir->filePath(QStringLiteral("f.bin"));
    QVERIFY(TestFiles::write(m_destination, m_old));
    m_transfer = new FakeTransfer;
    m_boxes = new MessageBoxes;
    m_window = new DownloadWindow(m_transfer, m_boxes);
    m_window->setAnimationFile(TestFiles::Animation());
    m_answerer = new MessageBoxAnswerer(m_boxes);
}

void TestDownloadScripted::cleanup()
{
    delete m_answerer;
    delete m_window;
    delete m_boxes;
    delete m_transfer;
    delete m_dir;
}

FakeTransfer::Answer TestDownloadScripted::ok(const QByteArray &body, const QString &length) const
{
    FakeTransfer::Answer answer;
    answer.statusLine = QStringLiteral("HTTP/1.1 200 OK");
    answer.headers = {{QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream")},
                      {QStringLiteral("Content-Length"),
                       length.isNull() ? QString::number(body.size()) : length}};
    answer.body = body;
    return answer;
}

QStringList TestDownloadScripted::requestHeaders() const
{
    QStringList headers;
    for (const FakeTransfer::ExecuteCall &call : m_transfer->executeCalls())
        headers.append(call.requestHeaders);
    return headers;
}

void TestDownloadScripted::verifyDestinationUntouched() const
{
    QCOMPARE(TestFiles::Read(m_destination), m_old);
    QVERIFY(!QFile::exists(PartialFile::pathFor(m_destination)));
}

QString TestDownloadScripted::label(const char *name) const
{
    return m_window->findChild<QLabel *>(QLatin1String(name))->text();
}

void TestDownloadScripted::unusableLengthEndsQuietly_data()
{
    QTest::addColumn<QString>("length");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("negative") << QStringLiteral("-1024");
    QTest::newRow("not a number") << QStringLiteral("lots");
    QTest::newRow("empty") << QStringLiteral("");
}

void TestDownloadScripted::unusableLengthEndsQuietly()
{
    QFETCH(QString, length);
    m_transfer->queueAnswer(ok(TestFiles::pattern(4000), length));
    QVERIFY(!m_window->download(m_url, m_destination, {}, {}));
    QVERIFY(m_answerer->seen().isEmpty());
    verifyDestinationUntouched();
    QVERIFY(!m_window->isVisible());
}

void TestDownloadScripted::lengthBeyond32BitsIsAnError()
{
    m_transfer->queueAnswer(ok(TestFiles::pattern(4000), QStringLiteral("2147483648")));
    QVERIFY(!m_window->download(m_url, m_destination, {}, {}));
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen().first().title, QStringLiteral("Error Downloading File"));
    QCOMPARE(m_answerer->seen().first().text, QStringLiteral("Error: Overflow occurred."));
    QCOMPARE(m_answerer->seen().first().icon, QMessageBox::Critical);
    verifyDestinationUntouched();
}

void TestDownloadScripted::showsProgressAfterEveryChunk()
{
    // The clock stands at 0 when the transfer starts and at 5 s for every chunk after it.
    int readings = 0;
    m_window->setClock([&readings] { return readings++ == 0 ? 0.0 : 5.0; });
    const QByteArray body = TestFiles::pattern(51200);
    m_transfer->queueAnswer(ok(body));
    auto *bar = m_window->findChild<QProgressBar *>(QStringLiteral("ProgressBar"));
    QSignalSpy values(bar, &QProgressBar::valueChanged);
    QSignalSpy titles(m_window, &QWidget::windowTitleChanged);

    QVERIFY(m_window->download(m_url, m_destination, {}, {}));
    QCOMPARE(TestFiles::Read(m_destination), body);
    QCOMPARE(requestHeaders(), QStringList{QStringLiteral("Range: bytes=0-\r\n")});
    for (const int size : m_transfer->chunkRequests())
        QCOMPARE(size, 1024);
    // From 0, then each of the 50 chunks followed by its display.
    QList<int> shown;
    for (const QList<QVariant> &value : std::as_const(values))
        shown.append(value.first().toInt());
    QList<int> expected{0};
    for (int offset = 1024; offset <= 51200; offset += 1024)
        expected.append(offset);
    QCOMPARE(shown, expected);
    QCOMPARE(bar->maximum(), 51200);
    QCOMPARE(bar->value(), 51200);
    QCOMPARE(titles.at(0).first().toString(), QStringLiteral("2% of f.bin Completed"));
    QVERIFY(titles.contains(QVariantList{QStringLiteral("100% of f.bin Completed")}));
    // 51,200 bytes over 6 seconds, the first second being the head start.
    QCOMPARE(label("RateLabel"), QStringLiteral("8.3 KB/Sec"));
    QCOMPARE(label("TimeLabel"), QStringLiteral("0 sec (50 KB of 50 KB copied)"));
    QCOMPARE(label("StatusLabel"), QStringLiteral("Download completed!"));
    QCOMPARE(label("SourceLabel"), QStringLiteral("f.bin from www.tessaly.example"));
    QVERIFY(m_answerer->seen().isEmpty());
}

void TestDownloadScripted::bodyLongerThanAnnouncedIsRefused()
{
    m_transfer->queueAnswer(ok(TestFiles::pattern(5000), QStringLiteral("3000")));
    QVERIFY(!m_window->download(m_url, m_destination, {}, {}));
    QCOMPARE(m_answerer->titles(), QStringList{QStringLiteral("Error Downloading File")});
    verifyDestinationUntouched();
}

void TestDownloadScripted::shortBodyAsksToResume_data()
{
    QTest::addColumn<int>("received");
    QTest::addColumn<QString>("secondRange");
    QTest::newRow("less than 4 KB arrived") << 3000 << QStringLiteral("Range: bytes=0-\r\n");
    QTest::newRow("more than 4 KB arrived") << 7000 << QStringLiteral("Range: bytes=2904-\r\n");
}

void TestDownloadScripted::shortBodyAsksToResume()
{
    QFETCH(int, received);
    QFETCH(QString, secondRange);
    const QByteArray body = TestFiles::pattern(9000);
    FakeTransfer::Answer broken = ok(body.left(received), QStringLiteral("9000"));
    broken.last = Transfer::Error;
    m_transfer->queueAnswer(broken);

    // Cancel first: nothing of the partial data survives.
    m_answerer->answer({QMessageBox::Cancel});
    QVERIFY(!m_window->download(m_url, m_destination, {}, {}));
    QCOMPARE(m_answerer->titles(), QStringList{QStringLiteral("Download Incomplete")});
    QCOMPARE(m_answerer->seen().first().buttons, QMessageBox::Retry | QMessageBox::Cancel);
    QVERIFY(m_answerer->seen().first().text.startsWith(
        QLatin1String("The connection with the server was reset.\n\nClick \"Retry\" to resume "
                      "downloading the file.\n(Approximate time remaining: ")));
    verifyDestinationUntouched();

    // Then Retry: the second request starts 4 KB before the last byte, or at 0.
    m_transfer->queueAnswer(broken);
    const int from = qMax(0, received - 4096);
    FakeTransfer::Answer rest = ok(body.mid(from));
    rest.statusLine = QStringLiteral("HTTP/1.1 206 Partial Content");
    m_transfer->queueAnswer(rest);
    m_answerer->answer({QMessageBox::Retry});
    QVERIFY(m_window->download(m_url, m_destination, {}, {}));
    QCOMPARE(requestHeaders().last(), secondRange);
    QCOMPARE(TestFiles::Read(m_destination), body);
}

void TestDownloadScripted::noConnection()
{
    m_transfer->queueAnswer(FakeTransfer::Answer());
    QVERIFY(!m_window->download(m_url, m_destination, {}, {}));
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen().first().title, QStringLiteral("Cannot Establish Connection"));
    QCOMPARE(m_answerer->seen().first().text,
             QStringLiteral("Cannot establish connection.\n\n"
                            "Check your Internet connection and try again."));
    QCOMPARE(m_answerer->seen().first().icon, QMessageBox::Warning);
    verifyDestinationUntouched();
}

void TestDownloadScripted::redirectNotFollowed()
{
    FakeTransfer::Answer refused;
    refused.errorString = QStringLiteral("The server sent the request on to "
                                         "http://mirror.example/f.bin, which Lookwell Pro does "
                                         "not follow.");
    m_transfer->queueAnswer(refused);
    QVERIFY(!m_window->download(m_url, m_destination, {}, {}));
    // Told as what happened, not as a lost connection.
    QCOMPARE(m_answerer->titles(), QStringList{QStringLiteral("Error Downloading File")});
    QCOMPARE(m_answerer->seen().first().text, refused.errorString);
    QCOMPARE(m_answerer->seen().first().icon, QMessageBox::Critical);
    QCOMPARE(m_transfer->executeCalls().size(), 1);
    verifyDestinationUntouched();
}

void TestDownloadScripted::acceptanceCheckDecides_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("rejected") << false;
}

void TestDownloadScripted::acceptanceCheckDecides()
{
    QFETCH(bool, accept);
    const QByteArray body = TestFiles::pattern(3000);
    m_transfer->queueAnswer(ok(body));
    QString checkedPath;
    QByteArray checkedContent;
    const auto check = [&](const QString &file) {
        checkedPath = file;
        checkedContent = TestFiles::Read(file);
        // The installed file is still in place while the check runs.
        return accept && TestFiles::Read(m_destination) == m_old;
    };
    QCOMPARE(m_window->download(m_url, m_destination, {}, {}, check), accept);
    QVERIFY(checkedPath != m_destination);
    QCOMPARE(checkedContent, body);
    if (accept) {
        QCOMPARE(TestFiles::Read(m_destination), body);
        QVERIFY(!QFile::exists(checkedPath));
    } else {
        verifyDestinationUntouched();
    }
}

void TestDownloadScripted::allowanceBoundsTheFile_data()
{
    QTest::addColumn<qint64>("allowed"); // -1: the file is not to be fetched
    QTest::addColumn<bool>("downloaded");
    QTest::addColumn<QString>("box"); // empty: none

    QTest::newRow("within it") << qint64(5000) << true << QString();
    QTest::newRow("exactly it") << qint64(3000) << true << QString();
    QTest::newRow("a byte over it")
        << qint64(2999) << false
        << QStringLiteral("The server announced 3000 bytes for this file, more than the 2999 "
                          "bytes it may have.");
    QTest::newRow("not to be fetched") << qint64(-1) << false << QString();
}

void TestDownloadScripted::allowanceBoundsTheFile()
{
    QFETCH(qint64, allowed);
    QFETCH(bool, downloaded);
    QFETCH(QString, box);
    const QByteArray body = TestFiles::pattern(3000);
    m_transfer->queueAnswer(ok(body));
    qsizetype requestsBefore = -1;
    const auto allowance = [&]() -> std::optional<qint64> {
        requestsBefore = m_transfer->executeCalls().size();
        return allowed < 0 ? std::nullopt : std::optional<qint64>(allowed);
    };

    QCOMPARE(m_window->download(m_url, m_destination, {}, {}, {}, allowance), downloaded);
    // Asked before the file is.
    QCOMPARE(requestsBefore, 0);
    QCOMPARE(m_transfer->executeCalls().size(), allowed < 0 ? 0 : 1);
    QCOMPARE(m_answerer->seen().size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(m_answerer->seen().first().title, QStringLiteral("Error Downloading File"));
        QCOMPARE(m_answerer->seen().first().text, box);
        // Refused on the announced length: not a byte of the body was read.
        QVERIFY(m_transfer->chunkRequests().isEmpty());
    }
    if (downloaded)
        QCOMPARE(TestFiles::Read(m_destination), body);
    else
        verifyDestinationUntouched();
}

QTEST_MAIN(TestDownloadScripted)
#include "tst_downloadscripted.moc"
