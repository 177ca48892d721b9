#include "DownloadWindow.h"
#include "MessageBoxAnswerer.h"
#include "MessageBoxes.h"
#include "PartialFile.h"
#include "SandboxProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <random>

// Downloads an update through the sandbox marketplace while it cuts the connection at random
// bytes, and checks that the destination only ever holds the old file or the whole new one.
class TestDownloadDurability final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void droppedAtRandomBytes_data();
    void droppedAtRandomBytes();

private:
    QString destination() const;
    QStringList programFolderEntries() const;
    qint64 startOfLastDownload() const; // the first byte the last download request asked for

    std::unique_ptr<QTemporaryDir> m_updates;
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<SandboxProcess> m_sandbox;
    std::unique_ptr<MessageBoxes> m_boxes;
    std::unique_ptr<DownloadWindow> m_window;
    QByteArray m_new;
    const QByteArray m_old = QByteArrayLiteral("the installed version of the program");
};

namespace {
const QString fileName = QStringLiteral("LookwellPro");
const QString downloads = QStringLiteral("/downloads/");
const QString incomplete = QStringLiteral("Download Incomplete");
constexpr int newSize = 250000;
} // namespace

void TestDownloadDurability::initTestCase()
{
    QVERIFY2(QFile::exists(TestFiles::Animation()), "run through ctest after building");
}

void TestDownloadDurability::init()
{
    m_updates = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<QTemporaryDir>();
    QVERIFY(m_updates->isValid() && m_program->isValid());
    m_new = TestFiles::pattern(newSize, 3);
    QVERIFY(TestFiles::write(m_updates->filePath(fileName), m_new));
    QVERIFY(TestFiles::write(destination(), m_old));

    m_sandbox = std::make_unique<SandboxProcess>();
    QVERIFY2(m_sandbox->start({QStringLiteral("--updates"), m_updates->path()}),
             qPrintable(m_sandbox->errorString()));
    QNetworkProxy::setApplicationProxy(m_sandbox->proxy());

    m_boxes = std::make_unique<MessageBoxes>();
    m_window = std::make_unique<DownloadWindow>(nullptr, m_boxes.get());
    m_window->setAnimationFile(TestFiles::Animation());
}

void TestDownloadDurability::cleanup()
{
    m_window.reset();
    m_boxes.reset();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    m_sandbox.reset();
    m_program.reset();
    m_updates.reset();
}

QString TestDownloadDurability::destination() const
{
    return QDir::toNativeSeparators(m_program->filePath(fileName));
}

QStringList TestDownloadDurability::programFolderEntries() const
{
    return QDir(m_program->path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

qint64 TestDownloadDurability::startOfLastDownload() const
{
    const auto requests = m_sandbox->requests();
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (!it->url.contains(downloads))
            continue;
        if (it->status == 200)
            return 0;
        static const QRegularExpression range(QStringLiteral("^bytes=(\\d+)-$"));
        const auto match = range.match(it->header(QStringLiteral("Range")));
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }
    return -1;
}

void TestDownloadDurability::droppedAtRandomBytes_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("drops");
    QTest::addColumn<bool>("givesUp");  // Cancel at the last drop instead of Retry
    QTest::addColumn<int>("firstDrop"); // body bytes sent before the first cut; -1: random

    QTest::newRow("cut before the first byte, give up") << 1u << 1 << true << 0;
    QTest::newRow("cut one byte short, give up") << 2u << 1 << true << newSize - 1;
    QTest::newRow("cut one byte short, retry") << 3u << 1 << false << newSize - 1;
    for (quint32 seed = 11; seed <= 16; ++seed) {
        const int drops = 1 + int(seed % 4);
        const bool givesUp = seed % 2 == 1;
        QTest::addRow("seed %u, cuts %d, %s", seed, drops, givesUp ? "give up" : "retry")
            << seed << drops << givesUp << -1;
    }
}

void TestDownloadDurability::droppedAtRandomBytes()
{
    QFETCH(quint32, seed);
    QFETCH(int, drops);
    QFETCH(bool, givesUp);
    QFETCH(int, firstDrop);

    std::mt19937 random(seed);
    // A cut somewhere before the end of what the next answer still has to send.
    qint64 received = 0;
    const auto nextCut = [&]() -> qint64 {
        return std::uniform_int_distribution<qint64>(0, newSize - received - 1)(random);
    };
    qint64 cut = firstDrop >= 0 ? firstDrop : nextCut();
    QVERIFY(m_sandbox->setFault(QStringLiteral("drop"), downloads, cut, 1));

    // Every cut ends in this box; while it is up the old file must still stand untouched.
    QStringList problems;
    int boxes = 0;
    connect(m_boxes.get(), &MessageBoxes::shown, this, [&](QMessageBox *box) {
        if (box->windowTitle() != incomplete)
            return;
        ++boxes;
        if (TestFiles::Read(destination()) != m_old)
            problems.append(QStringLiteral("cut %1: destination changed early").arg(boxes));
        const qint64 start = startOfLastDownload();
        if (start < 0) {
            problems.append(QStringLiteral("cut %1: no download request").arg(boxes));
            return;
        }
        if (start > received) {
            problems.append(QStringLiteral("cut %1: resumed at %2 after %3 bytes")
                                .arg(boxes)
                                .arg(start)
                                .arg(received));
        }
        received = start + cut;
        if (boxes < drops) {
            cut = nextCut();
            if (!m_sandbox->setFault(QStringLiteral("drop"), downloads, cut, 1))
                problems.append(QStringLiteral("cut %1: the sandbox took no fault").arg(boxes));
        }
    });
    QList<QMessageBox::StandardButton> answers(drops, QMessageBox::Retry);
    if (givesUp)
        answers.last() = QMessageBox::Cancel;
    MessageBoxAnswerer answerer(m_boxes.get());
    answerer.answer(answers);

    const bool done = m_window->download(
        QStringLiteral("http://www.tessaly.example/downloads/updates/") + fileName, destination(),
        {}, {});

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // One request per attempt, each resuming no later than the bytes that had arrived.
    qsizetype attempts = 0;
    for (const LoggedRequest &request : m_sandbox->requests())
        attempts += request.url.contains(downloads) ? 1 : 0;
    QCOMPARE(attempts, qsizetype(givesUp ? drops : drops + 1));
    QCOMPARE(answerer.titles(), QStringList(drops, incomplete));
    QCOMPARE(done, !givesUp);
    const QByteArray content = TestFiles::Read(destination());
    if (givesUp) {
        QVERIFY2(content == m_old, qPrintable(QStringLiteral("%1 bytes").arg(content.size())));
    } else {
        QVERIFY2(content == m_new, qPrintable(QStringLiteral("%1 bytes").arg(content.size())));
    }
    // Neither the partial file nor anything else is left beside the destination.
    QVERIFY(!QFile::exists(PartialFile::pathFor(destination())));
    QCOMPARE(programFolderEntries(), QStringList{fileName});
}

QTEST_MAIN(TestDownloadDurability)
#include "tst_downloaddurability.moc"
