#include "DownloadWindow.h"
#include "InstalledRelease.h"
#include "MessageBoxAnswerer.h"
#include "RestartPrompt.h"
#include "SandboxProcess.h"
#include "TestFiles.h"
#include "UpdateFiles.h"
#include "UpdateRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <unistd.h>

// The whole update run, in process, against the sandbox marketplace's update folder.
class TestUpdateRun final : public QObject
{
    Q_OBJECT

public:
    enum MainProgram
    {
        Signed,
        Unsigned,
        Tampered,
        SignedWithOtherKey,
        LegacySigned,
        OlderRelease,
        SameRelease,
    };
    Q_ENUM(MainProgram)

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void everyFileArrives_data();
    void everyFileArrives();
    void refusesMainProgram_data();
    void refusesMainProgram();
    void oneFileFails_data();
    void oneFileFails();
    void emptyUpdateFolderIsToldInOneBox_data();
    void emptyUpdateFolderIsToldInOneBox();
    void oversizedFileIsRefused_data();
    void oversizedFileIsRefused();
    void cancelDuringTricklingSignature_data();
    void cancelDuringTricklingSignature();
    void refusedFilesInOneBox();
    void programFolderNotWritable_data();
    void programFolderNotWritable();
    void olderReleaseAfterNewer_data();
    void olderReleaseAfterNewer();
    void programAfterInterruptedRun();
    void mixedReleases_data();
    void mixedReleases();
    void recordLost_data();
    void recordLost();
    void recordCannotBeWritten();
    void fileThatCannotBeReplaced();

private:
    void publish(MainProgram mainProgram, bool withSizes = false);
    void publishRelease(const QString &release, const QStringList &names);
    void sign(const QString &name, const QString &comment,
              const QString &key = QStringLiteral("test"), bool legacy = false);
    void startSandbox(const QString &programFolder = {});
    void startRun(const QString &programFolder = {});
    void run();
    void verifyFailureMessageLast();
    void verifyProgramStartedAgain(const QString &folder);
    void verifyNothingInstalled(const QByteArray &record);
    void verifyNothingLeftBehind(bool recorded);
    bool bodyFetched(const QString &name) const;
    QStringList refusedLines() const;
    QByteArray newContent(const QString &name) const;
    QByteArray oldContent(const QString &name) const;
    QByteArray releaseContent(const QString &name, const QString &release) const;
    QString installed(const QString &name) const;
    QByteArray record() const;

    std::unique_ptr<QTemporaryDir> m_updates;
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<SandboxProcess> m_sandbox;
    std::unique_ptr<UpdateRun> m_run;
    std::unique_ptr<MessageBoxAnswerer> m_answerer;
    std::unique_ptr<QSignalSpy> m_finished;
    QList<QPair<QString, QString>> m_launched;
};

namespace {

QStringList allFiles()
{
    QStringList names;
    for (const UpdateFile &file : updateFileList())
        names.append(file.name);
    return names;
}

} // namespace

void TestUpdateRun::initTestCase()
{
    QVERIFY2(QFile::exists(TestFiles::Animation()), "run through ctest after building");
    QCoreApplication::setApplicationName(QStringLiteral("Renewel"));
}

QByteArray TestUpdateRun::newContent(const QString &name) const
{
    return TestFiles::pattern(20000 + int(name.size()) * 1000, int(qHash(name)));
}

QByteArray TestUpdateRun::oldContent(const QString &name) const
{
    return QByteArrayLiteral("installed ") + name.toLatin1();
}

QByteArray TestUpdateRun::releaseContent(const QString &name, const QString &release) const
{
    return TestFiles::pattern(30000 + int(name.size()) * 1000, int(qHash(name + release)));
}

QString TestUpdateRun::installed(const QString &name) const
{
    return m_program->filePath(name);
}

QByteArray TestUpdateRun::record() const
{
    return TestFiles::Read(installed(InstalledRelease::fileName()));
}

void TestUpdateRun::init()
{
    m_updates = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<QTemporaryDir>();
    QVERIFY(m_updates->isValid() && m_program->isValid());
    for (const UpdateFile &file : updateFileList()) {
        QVERIFY(TestFiles::write(m_updates->filePath(file.name), newContent(file.name)));
        QVERIFY(TestFiles::write(installed(file.name), oldContent(file.name)));
    }
    QVERIFY(QFile::copy(TestFiles::Animation(), installed(QStringLiteral("DOWNLD2.AVI"))));
    m_launched.clear();
}

void TestUpdateRun::cleanup()
{
    m_finished.reset();
    m_answerer.reset();
    m_run.reset();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    m_sandbox.reset();
    m_program.reset();
    m_updates.reset();
}

void TestUpdateRun::sign(const QString &name, const QString &comment, const QString &key,
                         bool legacy)
{
    QString error;
    QVERIFY2(TestFiles::Sign(m_updates->filePath(name), key, legacy, &error, comment),
             qPrintable(error));
}

// Every file signed as the maker's script does, for release 1.0.2 over the installed 1.0.1;
// the main program as asked.
void TestUpdateRun::publish(MainProgram mainProgram, bool withSizes)
{
    const auto release = [this, withSizes](const QString &name) {
        const QString comment = QStringLiteral("file:%1 version:1.0.2").arg(name);
        return withSizes
                   ? comment +
                         QStringLiteral(" size:%1").arg(QFileInfo(m_updates->filePath(name)).size())
                   : comment;
    };
    for (const UpdateFile &file : updateFileList().mid(0, 7))
        sign(file.name, release(file.name));
    const QString program = mainProgramName();
    switch (mainProgram) {
    case Unsigned:
        return;
    case Signed:
    case Tampered:
        sign(program, release(program));
        break;
    case LegacySigned:
        sign(program, release(program), QStringLiteral("test"), true);
        break;
    case SignedWithOtherKey:
        sign(program, release(program), QStringLiteral("other"));
        break;
    case OlderRelease:
        sign(program, QStringLiteral("file:%1 version:1.0.0").arg(program));
        break;
    case SameRelease:
        sign(program, QStringLiteral("file:%1 version:1.0.1").arg(program));
        break;
    }
    if (mainProgram == Tampered)
        QVERIFY(TestFiles::write(m_updates->filePath(program),
                                 newContent(mainProgramName()) + "payload"));
}

// The named files of a release, each signed as the maker's script signs it.
void TestUpdateRun::publishRelease(const QString &release, const QStringList &names)
{
    for (const QString &name : names) {
        QVERIFY(TestFiles::write(m_updates->filePath(name), releaseContent(name, release)));
        sign(name, QStringLiteral("file:%1 version:%2").arg(name, release));
    }
}

void TestUpdateRun::startSandbox(const QString &programFolder)
{
    m_sandbox = std::make_unique<SandboxProcess>();
    QVERIFY2(m_sandbox->start({QStringLiteral("--updates"), m_updates->path()}),
             qPrintable(m_sandbox->errorString()));
    QNetworkProxy::setApplicationProxy(m_sandbox->proxy());
    startRun(programFolder);
}

// A new start of the updater in the same program folder.
void TestUpdateRun::startRun(const QString &programFolder)
{
    m_finished.reset();
    m_answerer.reset();
    m_run.reset();
    m_launched.clear();
    UpdateSettings settings;
    settings.programFolder = programFolder.isEmpty() ? m_program->path() : programFolder;
    settings.updateHost = QStringLiteral("http://www.tessaly.example");
    settings.publicKey = TestFiles::PublicKeyText(QStringLiteral("test"));
    settings.builtInRelease = QVersionNumber(1, 0, 1);
    settings.launch = [this](const QString &program, const QString &folder) {
        m_launched.append({program, folder});
        return true;
    };
    m_run = std::make_unique<UpdateRun>(settings);
    m_answerer = std::make_unique<MessageBoxAnswerer>(m_run->messageBoxes());
    m_finished = std::make_unique<QSignalSpy>(m_run.get(), &UpdateRun::finished);
}

void TestUpdateRun::run()
{
    m_run->run();
}

void TestUpdateRun::verifyFailureMessageLast()
{
    QVERIFY(!m_answerer->seen().isEmpty());
    const MessageBoxAnswerer::Seen last = m_answerer->seen().last();
    QCOMPARE(last.title, QStringLiteral("Renewel"));
    QCOMPARE(last.text,
             QStringLiteral("There was a failure downloading one or more of the required files. "
                            "You have either cancelled the update or there was a problem "
                            "retrieving a file from the server.  Please try again another time."));
    QCOMPARE(last.icon, QMessageBox::NoIcon);
    QCOMPARE(last.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(m_finished->count(), 1);
    QVERIFY(!m_run->restartWindow());
    // The user is not left without the program: the installed one starts again.
    verifyProgramStartedAgain(m_program->path());
}

void TestUpdateRun::verifyProgramStartedAgain(const QString &folder)
{
    QCOMPARE(m_launched.size(), 1);
    QCOMPARE(m_launched.constFirst().first,
             QDir::toNativeSeparators(QDir(folder).filePath(mainProgramName())));
    QCOMPARE(m_launched.constFirst().second, folder);
}

// Every installed file as it was, the record too (null: none), and nothing of the run left in
// the program folder.
void TestUpdateRun::verifyNothingInstalled(const QByteArray &record)
{
    verifyNothingLeftBehind(!record.isNull());
    for (const UpdateFile &file : updateFileList())
        QCOMPARE(TestFiles::Read(installed(file.name)), oldContent(file.name));
    QCOMPARE(this->record(), record);
}

// The program folder holds the installed files and nothing else.
void TestUpdateRun::verifyNothingLeftBehind(bool recorded)
{
    QStringList expected = allFiles() << QStringLiteral("DOWNLD2.AVI");
    if (recorded)
        expected << InstalledRelease::fileName();
    expected.sort();
    QStringList found =
        QDir(m_program->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    found.sort();
    QCOMPARE(found, expected);
}

// Whether the body of the named file was asked for (its signature aside).
bool TestUpdateRun::bodyFetched(const QString &name) const
{
    const QList<LoggedRequest> requests = m_sandbox->requests();
    return std::any_of(requests.begin(), requests.end(), [&name](const LoggedRequest &request) {
        return QUrl(request.url).path() == QLatin1String("/downloads/updates/") + name;
    });
}

// The lines of the one box of refused files, after its opening sentence; none without it.
QStringList TestUpdateRun::refusedLines() const
{
    for (const MessageBoxAnswerer::Seen &box : m_answerer->seen()) {
        if (box.title == QLatin1String("Error Downloading File") &&
            box.text.startsWith(QLatin1String("These files of the update were not installed")))
            return box.text.split(QLatin1Char('\n')).mid(2);
    }
    return {};
}

void TestUpdateRun::everyFileArrives_data()
{
    QTest::addColumn<MainProgram>("signature");
    QTest::addColumn<bool>("withSizes");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("Yes") << Signed << false << QStringLiteral("cmdYes") << true;
    QTest::newRow("Not Right Now") << Signed << false << QStringLiteral("cmdNo") << false;
    QTest::newRow("window closed") << Signed << false << QString() << false;
    QTest::newRow("legacy signature, Yes")
        << LegacySigned << false << QStringLiteral("cmdYes") << true;
    QTest::newRow("signatures naming sizes, Yes")
        << Signed << true << QStringLiteral("cmdYes") << true;
}

void TestUpdateRun::everyFileArrives()
{
    QFETCH(MainProgram, signature);
    QFETCH(bool, withSizes);
    QFETCH(QString, answer);
    QFETCH(bool, restarts);
    publish(signature, withSizes);
    startSandbox();
    run();

    QVERIFY(m_answerer->seen().isEmpty());
    for (const UpdateFile &file : updateFileList())
        QCOMPARE(TestFiles::Read(installed(file.name)), newContent(file.name));
    QVERIFY(QFileInfo(installed(mainProgramName())).isExecutable());
    QCOMPARE(record(), QByteArray("release:1.0.2 program:1.0.2\n"));
    // Fetched in the list's order, each signature right before the file it belongs to.
    QStringList fetched;
    for (const LoggedRequest &request : m_sandbox->requests())
        fetched.append(QUrl(request.url).path());
    QStringList expected;
    for (const UpdateFile &file : updateFileList())
        expected << file.sourcePath + QLatin1String(".minisig") << file.sourcePath;
    QCOMPARE(fetched, expected);
    verifyNothingLeftBehind(true);

    RestartPrompt *restart = m_run->restartWindow();
    QVERIFY(restart);
    QVERIFY(restart->isVisible());
    QCOMPARE(restart->windowTitle(), QStringLiteral("Update Successful"));
    QCOMPARE(restart->findChild<QLabel *>(QStringLiteral("lblRestartNow"))->text(),
             QStringLiteral("Would you like to restart it now?"));
    QCOMPARE(m_finished->count(), 0);

    if (answer.isEmpty())
        restart->close();
    else
        QTest::mouseClick(restart->findChild<QPushButton *>(answer), Qt::LeftButton);
    QCOMPARE(m_finished->count(), 1);
    if (restarts) {
        QCOMPARE(m_launched.size(), 1);
        QCOMPARE(m_launched.first().first, QDir::toNativeSeparators(installed(mainProgramName())));
        QCOMPARE(m_launched.first().second, m_program->path());
    } else {
        QVERIFY(m_launched.isEmpty());
    }
}

void TestUpdateRun::refusesMainProgram_data()
{
    QTest::addColumn<MainProgram>("signature");
    QTest::newRow("no signature") << Unsigned;
    QTest::newRow("tampered after signing") << Tampered;
    QTest::newRow("signed with another key") << SignedWithOtherKey;
    QTest::newRow("an older release") << OlderRelease;
    QTest::newRow("the installed release") << SameRelease;
}

void TestUpdateRun::refusesMainProgram()
{
    QFETCH(MainProgram, signature);
    publish(signature);
    startSandbox();
    run();

    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(m_answerer->seen().first().title, QStringLiteral("Error Downloading File"));
    QVERIFY2(m_answerer->seen().first().text.contains(mainProgramName() + QLatin1String(": ")),
             qPrintable(m_answerer->seen().first().text));
    verifyFailureMessageLast();
    // The other files arrived, but an update is installed whole or not at all.
    verifyNothingInstalled(QByteArray());
    // Only a file whose signature vouches for it is fetched at all.
    QCOMPARE(bodyFetched(mainProgramName()), signature == Tampered);
}

void TestUpdateRun::oneFileFails_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("not found on the server") << false;
    QTest::newRow("cancelled by the user") << true;
}

void TestUpdateRun::oneFileFails()
{
    QFETCH(bool, cancelled);
    publish(Signed);
    // A failed run leaves the record of what is installed as it was.
    const QByteArray before("release:1.0.1 program:1.0.1\n");
    QVERIFY(TestFiles::write(installed(InstalledRelease::fileName()), before));
    startSandbox();
    const QString failing = QStringLiteral("Graphic3.gif");
    if (cancelled) {
        // Cancel as soon as its first chunk shows.
        DownloadWindow *window = m_run->download();
        connect(window, &QWidget::windowTitleChanged, this, [window, failing](const QString &t) {
            if (t.endsWith(failing + QLatin1String(" Completed")))
                QTest::keyClick(window, Qt::Key_Escape);
        });
    } else {
        // Its signature is there, the file is not.
        QVERIFY(QFile::remove(m_updates->filePath(failing)));
    }
    run();

    verifyFailureMessageLast();
    QCOMPARE(m_answerer->seen().size(), cancelled ? 1 : 2);
    if (!cancelled)
        QCOMPARE(m_answerer->seen().constFirst().text,
                 QStringLiteral("These files of the update were not found on the server; the "
                                "installed ones stay as they were.\n\nGraphic3.gif"));
    verifyNothingInstalled(before);
    // A failed file does not stop the run; the user's Cancel ends it: nothing after it is
    // fetched.
    bool after = false;
    for (const UpdateFile &file : updateFileList()) {
        if (file.name == failing) {
            after = true;
            continue;
        }
        QCOMPARE(bodyFetched(file.name), !(cancelled && after));
    }
}

void TestUpdateRun::emptyUpdateFolderIsToldInOneBox_data()
{
    QTest::addColumn<bool>("signaturesThere");
    QTest::newRow("nothing there") << false;
    QTest::newRow("only the signatures there") << true;
}

void TestUpdateRun::emptyUpdateFolderIsToldInOneBox()
{
    QFETCH(bool, signaturesThere);
    if (signaturesThere)
        publish(Signed);
    for (const UpdateFile &file : updateFileList())
        QVERIFY(QFile::remove(m_updates->filePath(file.name)));
    startSandbox();
    run();

    verifyFailureMessageLast();
    QCOMPARE(m_answerer->seen().size(), 2);
    const MessageBoxAnswerer::Seen told = m_answerer->seen().constFirst();
    if (signaturesThere) {
        QCOMPARE(told.title, QStringLiteral("File Not Found"));
        QCOMPARE(told.text.split(QLatin1Char('\n')).mid(2), allFiles());
    } else {
        // Without its signature no file is asked for.
        QStringList expected;
        for (const QString &name : allFiles()) {
            expected.append(name + QLatin1String(": Its signature could not be fetched (the "
                                                 "server answered 404)."));
            QVERIFY(!bodyFetched(name));
        }
        QCOMPARE(refusedLines(), expected);
    }
    verifyNothingInstalled(QByteArray());
}

// A file the server makes larger than it may be is refused on its announced length, before
// its body is written anywhere.
void TestUpdateRun::oversizedFileIsRefused_data()
{
    QTest::addColumn<bool>("withSizes");
    QTest::addColumn<int>("served"); // bytes of the picture the server sends
    QTest::addColumn<qint64>("allowed");

    const QString picture = QStringLiteral("Graphic2.gif");
    QTest::newRow("more than its signature names")
        << true << 5 * 1024 * 1024 << qint64(newContent(picture).size());
    QTest::newRow("more than the build allows a picture")
        << false << 4 * 1024 * 1024 + 1 << qint64(4 * 1024 * 1024);
}

void TestUpdateRun::oversizedFileIsRefused()
{
    QFETCH(bool, withSizes);
    QFETCH(int, served);
    QFETCH(qint64, allowed);
    const QString picture = QStringLiteral("Graphic2.gif");
    publish(Signed, withSizes);
    QVERIFY(TestFiles::write(m_updates->filePath(picture), TestFiles::pattern(served)));
    startSandbox();
    // The window's title tells each chunk written.
    QStringList titles;
    connect(m_run->download(), &QWidget::windowTitleChanged, this,
            [&titles](const QString &title) { titles.append(title); });
    run();

    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(m_answerer->seen().constFirst().title, QStringLiteral("Error Downloading File"));
    QCOMPARE(m_answerer->seen().constFirst().text,
             QStringLiteral("The server announced %1 bytes for this file, more than the %2 bytes "
                            "it may have.")
                 .arg(served)
                 .arg(allowed));
    verifyFailureMessageLast();
    QVERIFY(std::none_of(titles.begin(), titles.end(), [&picture](const QString &title) {
        return title.endsWith(picture + QLatin1String(" Completed"));
    }));
    verifyNothingInstalled(QByteArray());
}

void TestUpdateRun::cancelDuringTricklingSignature_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

// A signature that arrives a byte every few seconds never trips the idle timeout; the user's
// Cancel must still end the run at once.
void TestUpdateRun::cancelDuringTricklingSignature()
{
    QFETCH(bool, escape);
    publish(Signed);
    startSandbox();
    const QString trickling = QStringLiteral("/downloads/updates/Graphic3.gif.minisig");
    QVERIFY(m_sandbox->setFault(QStringLiteral("trickle"), trickling, 5000));
    DownloadWindow *window = m_run->download();
    QElapsedTimer sinceCancel;
    // Pressed from within the signature check, once its request is out. Watched by a timer, not
    // waited for: the window lets events run between its last chunk and the check.
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        const QList<LoggedRequest> requests = m_sandbox->requests();
        if (std::none_of(requests.begin(), requests.end(), [&](const LoggedRequest &request) {
                return request.url.endsWith(trickling);
            }))
            return;
        watch.stop();
        sinceCancel.start();
        if (escape)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("CancelButton")),
                              Qt::LeftButton);
    });
    watch.start();
    run();

    QVERIFY(sinceCancel.isValid());
    // Well before the signature's 30 s idle timeout could have ended it.
    QVERIFY2(sinceCancel.elapsed() < 25000, qPrintable(QString::number(sinceCancel.elapsed())));
    verifyFailureMessageLast();
    // Not refused for a bad signature: cancelled, so only the failure message shows.
    QCOMPARE(m_answerer->seen().size(), 1);
    verifyNothingInstalled(QByteArray());
    QVERIFY(bodyFetched(QStringLiteral("Graphic2.gif")));
    QVERIFY(!bodyFetched(QStringLiteral("Graphic3.gif")));
}

void TestUpdateRun::refusedFilesInOneBox()
{
    publish(Signed);
    const QString unsigned_ = QStringLiteral("Graphic1.gif");
    const QString otherFile = QStringLiteral("OpeningScreen.htm");
    const QString tampered = QStringLiteral("Graphic5.gif");
    QVERIFY(QFile::remove(m_updates->filePath(unsigned_ + QLatin1String(".minisig"))));
    // The maker's valid signature, made for another file of the same release.
    sign(otherFile, QStringLiteral("file:Graphic2.gif version:1.0.2"));
    QVERIFY(TestFiles::write(m_updates->filePath(tampered), newContent(tampered) + "<script>"));
    startSandbox();
    run();

    QCOMPARE(m_answerer->seen().size(), 2);
    const MessageBoxAnswerer::Seen refused = m_answerer->seen().first();
    QCOMPARE(refused.title, QStringLiteral("Error Downloading File"));
    QCOMPARE(refused.icon, QMessageBox::Critical);
    const QStringList lines = refused.text.split(QLatin1Char('\n'));
    QCOMPARE(
        lines.mid(2),
        QStringList({otherFile + QLatin1String(": Its signature is for another file "
                                               "(Graphic2.gif)."),
                     unsigned_ + QLatin1String(": Its signature could not be fetched (the "
                                               "server answered 404)."),
                     tampered + QLatin1String(": The file is not the one its maker signed.")}));
    verifyFailureMessageLast();
    verifyNothingInstalled(QByteArray());
    // A file is fetched only once its signature vouches for it.
    QVERIFY(!bodyFetched(unsigned_));
    QVERIFY(!bodyFetched(otherFile));
    QVERIFY(bodyFetched(tampered));
}

void TestUpdateRun::programFolderNotWritable_data()
{
    QTest::addColumn<QString>("folder");
    // Root writes anywhere it has permission bits for, but not into /proc.
    QTest::newRow("a folder of the system") << QStringLiteral("/proc");
    if (::geteuid() != 0)
        QTest::newRow("a read-only folder") << QString();
}

void TestUpdateRun::programFolderNotWritable()
{
    QFETCH(QString, folder);
    publish(Signed);
    if (folder.isEmpty()) {
        folder = m_program->path();
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    startSandbox(folder);
    run();
    QFile::setPermissions(m_program->path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Said once, before anything is fetched.
    QCOMPARE(m_answerer->seen().size(), 1);
    const MessageBoxAnswerer::Seen said = m_answerer->seen().first();
    QCOMPARE(said.title, QStringLiteral("Renewel"));
    QVERIFY2(said.text.startsWith(QLatin1String("Renewel cannot write to the program folder ") +
                                  QDir::toNativeSeparators(folder)),
             qPrintable(said.text));
    QCOMPARE(m_finished->count(), 1);
    QVERIFY(m_sandbox->requests().isEmpty());
    QVERIFY(!m_run->restartWindow());
    verifyProgramStartedAgain(folder);
    for (const UpdateFile &file : updateFileList())
        QCOMPARE(TestFiles::Read(installed(file.name)), oldContent(file.name));
}

// A signed release that was once genuine, replayed over a newer one: nothing of it installs.
void TestUpdateRun::olderReleaseAfterNewer_data()
{
    QTest::addColumn<bool>("programArrived"); // in the run that installed 1.0.3
    QTest::newRow("after a whole release") << true;
    // Updaters that put each file in place as it came left such folders behind.
    QTest::newRow("after an earlier updater's run whose program did not arrive") << false;
}

void TestUpdateRun::olderReleaseAfterNewer()
{
    QFETCH(bool, programArrived);
    publishRelease(QStringLiteral("1.0.3"), allFiles());
    startSandbox();
    if (programArrived) {
        run();
        QVERIFY(m_run->restartWindow());
    } else {
        for (const QString &name : allFiles().mid(0, 7))
            QVERIFY(
                TestFiles::write(installed(name), releaseContent(name, QStringLiteral("1.0.3"))));
        QVERIFY(TestFiles::write(installed(InstalledRelease::fileName()),
                                 "release:1.0.3 program:1.0.1\n"));
    }
    QCOMPARE(record(), programArrived ? QByteArray("release:1.0.3 program:1.0.3\n")
                                      : QByteArray("release:1.0.3 program:1.0.1\n"));

    publishRelease(QStringLiteral("1.0.2"), allFiles());
    startRun();
    run();

    QStringList expected;
    for (const QString &name : allFiles()) {
        const bool newerProgram = programArrived && name == mainProgramName();
        expected.append(name + QLatin1String(": ") +
                        (newerProgram ? QLatin1String("It is release 1.0.2, which is not newer "
                                                      "than the installed 1.0.3.")
                                      : QLatin1String("It belongs to release 1.0.2, older than "
                                                      "the installed 1.0.3.")));
    }
    QCOMPARE(refusedLines(), expected);
    verifyFailureMessageLast();
    for (const QString &name : allFiles()) {
        const bool arrived = programArrived || name != mainProgramName();
        QCOMPARE(TestFiles::Read(installed(name)),
                 arrived ? releaseContent(name, QStringLiteral("1.0.3")) : oldContent(name));
    }
    QCOMPARE(record(), programArrived ? QByteArray("release:1.0.3 program:1.0.3\n")
                                      : QByteArray("release:1.0.3 program:1.0.1\n"));
}

// The program of a release whose other files a broken-off run installed still comes later.
void TestUpdateRun::programAfterInterruptedRun()
{
    publishRelease(QStringLiteral("1.0.3"), allFiles());
    startSandbox();
    QVERIFY(m_sandbox->setFault(QStringLiteral("status"),
                                QStringLiteral("/downloads/updates/") + mainProgramName(), 404));
    run();
    verifyNothingInstalled(QByteArray());

    QVERIFY(m_sandbox->clearFaults());
    startRun();
    run();
    QVERIFY(m_answerer->seen().isEmpty());
    QVERIFY(m_run->restartWindow());
    for (const QString &name : allFiles())
        QCOMPARE(TestFiles::Read(installed(name)), releaseContent(name, QStringLiteral("1.0.3")));
    QCOMPARE(record(), QByteArray("release:1.0.3 program:1.0.3\n"));
}

// One run installs files of one release only; the first file accepted sets it.
void TestUpdateRun::mixedReleases_data()
{
    QTest::addColumn<QStringList>("newer"); // files of 1.0.3; the others are of 1.0.2
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QString>("runRelease");

    const QString program = mainProgramName();
    const QString picture = QStringLiteral("Graphic4.gif");
    const QString opening = QStringLiteral("OpeningScreen.htm");
    QTest::newRow("one picture of a newer release")
        << QStringList{picture} << QStringList{picture} << QStringLiteral("1.0.2");
    QTest::newRow("the program of a newer release")
        << QStringList{program} << QStringList{program} << QStringLiteral("1.0.2");
    QTest::newRow("all but the first file newer")
        << allFiles().mid(1) << allFiles().mid(1) << QStringLiteral("1.0.2");
    QTest::newRow("only the first file newer")
        << QStringList{opening} << allFiles().mid(1) << QStringLiteral("1.0.3");
}

void TestUpdateRun::mixedReleases()
{
    QFETCH(QStringList, newer);
    QFETCH(QStringList, refused);
    QFETCH(QString, runRelease);

    QStringList older = allFiles();
    for (const QString &name : newer)
        older.removeAll(name);
    publishRelease(QStringLiteral("1.0.2"), older);
    publishRelease(QStringLiteral("1.0.3"), newer);
    startSandbox();
    run();

    QStringList expected;
    for (const QString &name : refused) {
        const QString release =
            newer.contains(name) ? QStringLiteral("1.0.3") : QStringLiteral("1.0.2");
        expected.append(QStringLiteral("%1: It belongs to release %2, but this update installs "
                                       "release %3.")
                            .arg(name, release, runRelease));
    }
    QCOMPARE(refusedLines(), expected);
    verifyFailureMessageLast();
    verifyNothingInstalled(QByteArray());
    for (const QString &name : allFiles())
        QCOMPARE(bodyFetched(name), !refused.contains(name));
}

// Without a usable record the updater's own release is the floor, never anything lower.
void TestUpdateRun::recordLost_data()
{
    QTest::addColumn<QByteArray>("record"); // null: none
    QTest::newRow("no record") << QByteArray();
    QTest::newRow("garbled") << QByteArray("release:1.0.\xff program:1");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("older than the updater") << QByteArray("release:1.0.0 program:1.0.0\n");
}

void TestUpdateRun::recordLost()
{
    QFETCH(QByteArray, record);
    if (!record.isNull())
        QVERIFY(TestFiles::write(installed(InstalledRelease::fileName()), record));
    publishRelease(QStringLiteral("1.0.0"), allFiles());
    startSandbox();
    run();

    QStringList expected;
    for (const QString &name : allFiles()) {
        expected.append(name + QLatin1String(": ") +
                        (name == mainProgramName()
                             ? QLatin1String("It is release 1.0.0, which is not newer than the "
                                             "installed 1.0.1.")
                             : QLatin1String("It belongs to release 1.0.0, older than the "
                                             "installed 1.0.1.")));
    }
    QCOMPARE(refusedLines(), expected);
    verifyFailureMessageLast();
    for (const QString &name : allFiles())
        QCOMPARE(TestFiles::Read(installed(name)), oldContent(name));
    QCOMPARE(this->record(), record);
}

// An update stays installed only with its release on record.
void TestUpdateRun::recordCannotBeWritten()
{
    QVERIFY(QDir(m_program->path()).mkdir(InstalledRelease::fileName()));
    publishRelease(QStringLiteral("1.0.2"), allFiles());
    startSandbox();
    run();

    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(m_answerer->seen().constFirst().title, QStringLiteral("Renewel"));
    QCOMPARE(m_answerer->seen().constFirst().text,
             QStringLiteral("The update could not be installed in %1; the installed files stay "
                            "as they were.\n\nThe installed release could not be recorded.")
                 .arg(QDir::toNativeSeparators(m_program->path())));
    verifyFailureMessageLast();
    for (const QString &name : allFiles())
        QCOMPARE(TestFiles::Read(installed(name)), oldContent(name));
    QVERIFY(QFileInfo(installed(InstalledRelease::fileName())).isDir());
}

// One file that cannot be replaced: those put in place before it go back.
void TestUpdateRun::fileThatCannotBeReplaced()
{
    const QString blocked = QStringLiteral("Graphic4.gif");
    QVERIFY(QFile::remove(installed(blocked)));
    QVERIFY(QDir(m_program->path()).mkpath(blocked + QLatin1String("/inside")));
    const QByteArray before("release:1.0.1 program:1.0.1\n");
    QVERIFY(TestFiles::write(installed(InstalledRelease::fileName()), before));
    publishRelease(QStringLiteral("1.0.2"), allFiles());
    startSandbox();
    run();

    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(m_answerer->seen().constFirst().title, QStringLiteral("Renewel"));
    QVERIFY2(m_answerer->seen().constFirst().text.contains(blocked),
             qPrintable(m_answerer->seen().constFirst().text));
    verifyFailureMessageLast();
    for (const QString &name : allFiles()) {
        if (name != blocked)
            QCOMPARE(TestFiles::Read(installed(name)), oldContent(name));
    }
    QVERIFY(QFileInfo(installed(blocked + QLatin1String("/inside"))).isDir());
    QCOMPARE(record(), before);
    verifyNothingLeftBehind(true);
}

QTEST_MAIN(TestUpdateRun)
#include "tst_updaterun.moc"
