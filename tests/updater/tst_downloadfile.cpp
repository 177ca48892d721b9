/*
 * Runs downloads against the sandbox server and checks the return value, the file on disk, the
 * message boxes, the window texts and the requests the server logged. init builds a fresh world
 * for each data row: an updates folder to serve, a program folder holding an old file, the
 * sandbox, and a window wired to a box answerer. download() returns when the transfer is over, so
 * faults, button answers and free space have to be set up before the call; the cancel test acts
 * during it, from a progress signal.
 */
#include "DownloadWindow.h"
#include "MessageBoxAnswerer.h"
#include "MessageBoxes.h"
#include "PartialFile.h"
#include "SandboxProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QLabel>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// DownloadWindow::download over real HTTP against the sandbox marketplace, with its fault
// injection.
class TestDownloadFile final : public QObject
{
    Q_OBJECT

public:
    enum CancelBy
    {
        CancelButton,
        EscapeKey,
        CloseBox,
    };
    // Makes the enum known to Qt's meta-object system, which helps it serve as a test-data column.
    Q_ENUM(CancelBy)

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void fetchesWholeFile_data();
    void fetchesWholeFile();
    void answerCodes_data();
    void answerCodes();
    void resumesAfterDroppedConnection();
    void wholeFileOnResumedRequest_data();
    void wholeFileOnResumedRequest();
    void cancelMidTransfer_data();
    void cancelMidTransfer();
    void insufficientDiskSpace();
    void unwritableDestination();
    void createsMissingFolder();
    void missingAnimation();

private:
    QString urlOf(const QString &name) const;
    QString pathOf(const QString &name) const;
    void verifyUntouched(const QString &destination) const;

    std::unique_ptr<QTemporaryDir> m_updates;
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<SandboxProcess> m_sandbox;
    std::unique_ptr<MessageBoxes> m_boxes;
    std::unique_ptr<DownloadWindow> m_window;
    std::unique_ptr<MessageBoxAnswerer> m_answerer;
    QByteArray m_content;
    const QByteArray m_old = QByteArrayLiteral("the installed version");
};

// The window can't download without its animation file, which the build puts in place. A failure
// here skips all the tests, which is clearer than an error box for each download.
void TestDownloadFile::initTestCase()
{
    QVERIFY2(QFile::exists(TestFiles::Animation()), "run through ctest after building");
}

// The served Graphic1.gif has 30000 bytes and big.bin 400000, made with another seed so that their
// contents differ. The old text is put where Graphic1.gif will land, which lets a failed download
// prove that it left the installed file alone.
void TestDownloadFile::init()
{
    m_updates = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<QTemporaryDir>();
    QVERIFY(m_updates->isValid() && m_program->isValid());
    m_content = TestFiles::pattern(30000);
    QVERIFY(TestFiles::write(m_updates->filePath(QStringLiteral("Graphic1.gif")), m_content));
    QVERIFY(TestFiles::write(m_updates->filePath(QStringLiteral("big.bin")),
                             TestFiles::pattern(400000, 1)));
    QVERIFY(TestFiles::write(pathOf(QStringLiteral("Graphic1.gif")), m_old));

    m_sandbox = std::make_unique<SandboxProcess>();
    QVERIFY2(m_sandbox->start({QStringLiteral("--updates"), m_updates->path()}),
             qPrintable(m_sandbox->errorString()));
    // The proxy is set for the whole application, so requests for the .example host go to the
    // sandbox instead of being looked up by name.
    QNetworkProxy::setApplicationProxy(m_sandbox->proxy());

    m_boxes = std::make_unique<MessageBoxes>();
    m_window = std::make_unique<DownloadWindow>(nullptr, m_boxes.get());
    m_window->setAnimationFile(TestFiles::Animation());
    m_answerer = std::make_unique<MessageBoxAnswerer>(m_boxes.get());
}

// Takes things down in reverse. The window goes before the m_boxes it was given a plain pointer
// to, and the application proxy is cleared before the sandbox stops, so that nothing is sent to a
// proxy that is gone.
void TestDownloadFile::cleanup()
{
    m_answerer.reset();
    m_window.reset();
    m_boxes.reset();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    m_sandbox.reset();
    m_program.reset();
    m_updates.reset();
}

QString TestDownloadFile::urlOf(const QString &name) const
{
    return QStringLiteral("http://www.tessaly.example/downloads/updates/") + name;
}

QString TestDownloadFile::pathOf(const QString &name) const
{
    return QDir::toNativeSeparators(m_program->filePath(name));
}

// A failed download must leave the old file intact byte for byte and no partial file behind. A
// failed check returns from this helper alone; the calling test is marked failed but runs on.
void TestDownloadFile::verifyUntouched(const QString &destination) const
{
    QCOMPARE(TestFiles::Read(destination), m_old);
    QVERIFY(!QFile::exists(PartialFile::pathFor(destination)));
}

// The first request already asks for bytes=0-, so a server that supports ranges answers 206 even
// for the whole file. Both codes have to lead to the same result.
void TestDownloadFile::fetchesWholeFile_data()
{
    QTest::addColumn<bool>("serverResumes");
    QTest::addColumn<int>("status");
    QTest::newRow("206 to the first request") << true << 206;
    QTest::newRow("200 to the first request") << false << 200;
}

void TestDownloadFile::fetchesWholeFile()
{
    QFETCH(bool, serverResumes);
    QFETCH(int, status);
    if (!serverResumes)
        QVERIFY(m_sandbox->setFault(QStringLiteral("no-resume"), QStringLiteral("/downloads/")));
    const QString destination = pathOf(QStringLiteral("Graphic1.gif"));

    QVERIFY(m_window->download(urlOf(QStringLiteral("Graphic1.gif")), destination, {}, {}));
    QCOMPARE(TestFiles::Read(destination), m_content);
    QVERIFY(!QFile::exists(PartialFile::pathFor(destination)));
    QVERIFY(m_answerer->seen().isEmpty());
    QVERIFY(!m_window->isVisible());

    const auto requests = m_sandbox->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().header(QStringLiteral("Range")), QStringLiteral("bytes=0-"));
    QCOMPARE(requests.first().status, status);
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("StatusLabel"))->text(),
             QStringLiteral("Download completed!"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("100% of Graphic1.gif Completed"));
    auto *bar = m_window->findChild<QProgressBar *>(QStringLiteral("ProgressBar"));
    // The bar counts bytes, not percent: maximum and value both end at 30000.
    QCOMPARE(bar->maximum(), m_content.size());
    QCOMPARE(bar->value(), m_content.size());
}

// The first three codes have a wording of their own; 500 and 503 share a general box that quotes
// the status line. That line is cut at the line feed, so the carriage return before it is still at
// the end of the text.
void TestDownloadFile::answerCodes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("204") << 204 << QMessageBox::Information << QStringLiteral("No Content")
                         << QStringLiteral("Nothing to download!");
    QTest::newRow("401") << 401 << QMessageBox::Critical << QStringLiteral("Unauthorized")
                         << QStringLiteral("Authorization failed!");
    QTest::newRow("404") << 404 << QMessageBox::Critical << QStringLiteral("File Not Found")
                         << QStringLiteral("The file, \"http://www.tessaly.example/downloads/"
                                           "updates/Graphic1.gif\" was not found!");
    QTest::newRow("500") << 500 << QMessageBox::Critical << QStringLiteral("Error Downloading File")
                         << QStringLiteral("The server returned the following response:\n\n"
                                           "HTTP/1.1 500 Internal Server Error\r");
    QTest::newRow("503") << 503 << QMessageBox::Critical << QStringLiteral("Error Downloading File")
                         << QStringLiteral("The server returned the following response:\n\n"
                                           "HTTP/1.1 503 Service Unavailable\r");
}

void TestDownloadFile::answerCodes()
{
    QFETCH(int, status);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QVERIFY(m_sandbox->setFault(QStringLiteral("status"), QStringLiteral("/downloads/"), status));
    const QString destination = pathOf(QStringLiteral("Graphic1.gif"));

    QVERIFY(!m_window->download(urlOf(QStringLiteral("Graphic1.gif")), destination, {}, {}));
    QCOMPARE(m_answerer->seen().size(), 1);
    const MessageBoxAnswerer::Seen box = m_answerer->seen().first();
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    verifyUntouched(destination);
    // An error status isn't tried again.
    QCOMPARE(m_sandbox->requests().size(), 1);
}

// The first connection breaks at 10000 bytes, and the 1 limits the fault to one request, so the
// retry gets through. It asks from 5904, which is 10000 - 4096, so the last 4096 bytes are fetched
// once more. Comparing with m_content shows that the overlap wasn't simply appended, which would
// give 10000 + 24096 = 34096 bytes.
void TestDownloadFile::resumesAfterDroppedConnection()
{
    QVERIFY(m_sandbox->setFault(QStringLiteral("drop"), QStringLiteral("/downloads/"), 10000, 1));
    const QString destination = pathOf(QStringLiteral("Graphic1.gif"));
    // Has to be scripted, since the answerer's fallbacks don't include Retry.
    m_answerer->answer({QMessageBox::Retry});

    QVERIFY(m_window->download(urlOf(QStringLiteral("Graphic1.gif")), destination, {}, {}));
    QCOMPARE(m_answerer->titles(), QStringList{QStringLiteral("Download Incomplete")});
    QCOMPARE(m_answerer->seen().first().icon, QMessageBox::Warning);
    const auto requests = m_sandbox->requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).header(QStringLiteral("Range")), QStringLiteral("bytes=0-"));
    QCOMPARE(requests.at(1).header(QStringLiteral("Range")), QStringLiteral("bytes=5904-"));
    QCOMPARE(requests.at(1).status, 206);
    QCOMPARE(TestFiles::Read(destination), m_content);
    QVERIFY(!QFile::exists(PartialFile::pathFor(destination)));
}

void TestDownloadFile::wholeFileOnResumedRequest_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("continue anyway") << QMessageBox::Yes;
    QTest::newRow("give up") << QMessageBox::No;
}

// With both faults, the first answer breaks off and the retry from 5904 gets a 200 with the whole
// file instead of a 206. Going on then has to start the file again from byte 0, since adding 30000
// bytes to what was kept wouldn't match m_content. Giving up returns false and leaves no partial
// file.
void TestDownloadFile::wholeFileOnResumedRequest()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QVERIFY(m_sandbox->setFault(QStringLiteral("drop"), QStringLiteral("/downloads/"), 10000, 1));
    QVERIFY(m_sandbox->setFault(QStringLiteral("no-resume"), QStringLiteral("/downloads/")));
    const QString destination = pathOf(QStringLiteral("Graphic1.gif"));
    // Used in order: Retry for the broken connection, then the row's answer for the question about
    // resuming.
    m_answerer->answer({QMessageBox::Retry, answer});

    const bool result =
        m_window->download(urlOf(QStringLiteral("Graphic1.gif")), destination, {}, {});
    QCOMPARE(result, answer == QMessageBox::Yes);
    QCOMPARE(m_answerer->titles(), (QStringList{QStringLiteral("Download Incomplete"),
                                                QStringLiteral("Unable to Resume Download")}));
    const MessageBoxAnswerer::Seen question = m_answerer->seen().at(1);
    QCOMPARE(question.text, QStringLiteral("The server is unable to resume this download.\n\n"
                                           "Do you want to continue anyway?"));
    QCOMPARE(question.icon, QMessageBox::Warning);
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    const auto requests = m_sandbox->requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(1).header(QStringLiteral("Range")), QStringLiteral("bytes=5904-"));
    QCOMPARE(requests.at(1).status, 200);
    if (result) {
        QCOMPARE(TestFiles::Read(destination), m_content);
        QVERIFY(!QFile::exists(PartialFile::pathFor(destination)));
    } else {
        verifyUntouched(destination);
    }
}

void TestDownloadFile::cancelMidTransfer_data()
{
    QTest::addColumn<CancelBy>("how");
    QTest::newRow("Cancel button") << CancelButton;
    QTest::newRow("Escape key") << EscapeKey;
    QTest::newRow("close box") << CloseBox;
}

// The cancel comes from inside download(): progress updates change the bar, and the bar's signal
// runs the lambda there and then. At 10240 of 400000 bytes the transfer is under way but far from
// finished.
void TestDownloadFile::cancelMidTransfer()
{
    QFETCH(CancelBy, how);
    const QString destination = pathOf(QStringLiteral("big.bin"));
    // init puts no old big.bin in the program folder, and verifyUntouched compares with one.
    QVERIFY(TestFiles::write(destination, m_old));
    auto *bar = m_window->findChild<QProgressBar *>(QStringLiteral("ProgressBar"));
    bool cancelled = false;
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        // Acts once; later progress signals must not click or close again.
        if (cancelled || value < 10240)
            return;
        cancelled = true;
        switch (how) {
        case CancelButton:
            QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("CancelButton")),
                              Qt::LeftButton);
            break;
        case EscapeKey:
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
            break;
        case CloseBox:
            m_window->close();
            break;
        }
    });

    QVERIFY(!m_window->download(urlOf(QStringLiteral("big.bin")), destination, {}, {}));
    QVERIFY(cancelled);
    QVERIFY(m_answerer->seen().isEmpty());
    verifyUntouched(destination);
    // The text set by cancelling stays; no completed or failed text replaces it.
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("StatusLabel"))->text(),
             QStringLiteral("Cancelling..."));
    QVERIFY(!m_window->isVisible());
}

// The stub reports 29999 bytes free, one less than the 30000 of Graphic1.gif, so a shortage of a
// single byte has to be refused.
void TestDownloadFile::insufficientDiskSpace()
{
    QStringList asked;
    m_window->setFreeSpace([&asked](const QString &folder) {
        asked.append(folder);
        return 29999.0;
    });
    const QString destination = pathOf(QStringLiteral("Graphic1.gif"));

    QVERIFY(!m_window->download(urlOf(QStringLiteral("Graphic1.gif")), destination, {}, {}));
    QCOMPARE(m_answerer->seen().size(), 1);
    const MessageBoxAnswerer::Seen box = m_answerer->seen().first();
    QCOMPARE(box.title, QStringLiteral("Insufficient Disk Space"));
    QCOMPARE(box.text, QStringLiteral("There is not enough free space on disk for this file.\n\n"
                                      "Please free up some disk space and try again."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // Asked once, for the folder the file goes to, as an absolute path without a trailing
    // separator.
    QCOMPARE(asked, QStringList{QFileInfo(m_program->path()).absoluteFilePath()});
    verifyUntouched(destination);
}

void TestDownloadFile::unwritableDestination()
{
    // The destination's folder is taken by a plain file.
    const QString blocker = pathOf(QStringLiteral("blocker"));
    QVERIFY(TestFiles::write(blocker, m_old));
    // No folder can be created below a plain file, so the write fails whatever rights the user
    // running the test has.
    const QString destination = QDir::toNativeSeparators(blocker + QLatin1String("/Graphic1.gif"));

    QVERIFY(!m_window->download(urlOf(QStringLiteral("Graphic1.gif")), destination, {}, {}));
    QCOMPARE(m_answerer->titles(), QStringList{QStringLiteral("Error Downloading File")});
    // Only the beginning is fixed, since the error details after it can differ between systems.
    QVERIFY2(m_answerer->seen().first().text.startsWith(
                 QLatin1String("Cannot write file to disk.\n\nError ")),
             qPrintable(m_answerer->seen().first().text));
    // There is no old destination file here, so the blocker itself is checked.
    QCOMPARE(TestFiles::Read(blocker), m_old);
}

// Help doesn't exist in the program folder yet; the download has to create it before it can write.
void TestDownloadFile::createsMissingFolder()
{
    const QString destination = pathOf(QStringLiteral("Help/Graphic1.gif"));
    QVERIFY(m_window->download(urlOf(QStringLiteral("Graphic1.gif")), destination, {}, {}));
    QCOMPARE(TestFiles::Read(destination), m_content);
}

// The path points into the program folder, where init put no such file. The empty request list
// shows that the animation is tried before anything is sent.
void TestDownloadFile::missingAnimation()
{
    m_window->setAnimationFile(pathOf(QStringLiteral("DOWNLD2.AVI")));
    const QString destination = pathOf(QStringLiteral("Graphic1.gif"));

    QVERIFY(!m_window->download(urlOf(QStringLiteral("Graphic1.gif")), destination, {}, {}));
    QCOMPARE(m_answerer->titles(), QStringList{QStringLiteral("Error Downloading File")});
    const QString text = m_answerer->seen().first().text;
    QVERIFY2(text.startsWith(QLatin1String("Error: ")) &&
                 text.endsWith(QLatin1String(" occurred.")),
             qPrintable(text));
    verifyUntouched(destination);
    QVERIFY(m_sandbox->requests().isEmpty());
}

QTEST_MAIN(TestDownloadFile)
#include "tst_downloadfile.moc"
