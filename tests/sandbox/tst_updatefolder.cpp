#include "RequestFixture.h"
#include "Router.h"
#include "UpdateFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sandbox;
using Kind = UpdateFolder::RangeAsk::Kind;

class TestUpdateFolder final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void parseRange_data();
    void parseRange();
    void rangeAnswers_data();
    void rangeAnswers();
    void contentTypes_data();
    void contentTypes();
    void refusesPathsOutsideTheFolder_data();
    void refusesPathsOutsideTheFolder();
    void noFolderMeansNoFiles();

private:
    RoutedAnswer get(const QString &name, const QByteArray &range = {});

    QTemporaryDir m_root;
    QByteArray m_data;
    SandboxState m_state;
};

void TestUpdateFolder::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("updates")));
    for (int i = 0; i < 10000; ++i)
        m_data.append(static_cast<char>(i % 251));
    const auto write = [](const QString &path, const QByteArray &data) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    };
    QVERIFY(write(m_root.filePath(QStringLiteral("updates/LookwellPro")), m_data));
    QVERIFY(write(m_root.filePath(QStringLiteral("updates/LookwellPro.minisig")),
                  "untrusted comment: x\n"));
    QVERIFY(write(m_root.filePath(QStringLiteral("updates/Graphic1.gif")), "GIF89a"));
    QVERIFY(write(m_root.filePath(QStringLiteral("updates/OpeningScreen.htm")), "<html></html>"));
    QVERIFY(write(m_root.filePath(QStringLiteral("secret")), "outside"));
    QVERIFY(QFile::link(m_root.filePath(QStringLiteral("secret")),
                        m_root.filePath(QStringLiteral("updates/link"))));
    m_state.config.updatesDir = m_root.filePath(QStringLiteral("updates"));
}

RoutedAnswer TestUpdateFolder::get(const QString &name, const QByteArray &range)
{
    HeaderList headers;
    if (!range.isEmpty())
        headers.append(Header("Range", range));
    return route(
        fixture::proxyGet(QStringLiteral("http://www.tessaly.example/downloads/updates/") + name,
                          headers),
        m_state);
}

void TestUpdateFolder::parseRange_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");

    QTest::newRow("from zero") << QByteArray("bytes=0-") << qint64(100) << int(Kind::Part)
                               << qint64(0) << qint64(99);
    QTest::newRow("resume") << QByteArray("bytes=5904-") << qint64(10000) << int(Kind::Part)
                            << qint64(5904) << qint64(9999);
    QTest::newRow("closed range") << QByteArray("bytes=10-19") << qint64(100) << int(Kind::Part)
                                  << qint64(10) << qint64(19);
    QTest::newRow("end past size")
        << QByteArray("bytes=10-500") << qint64(100) << int(Kind::Part) << qint64(10) << qint64(99);
    QTest::newRow("suffix") << QByteArray("bytes=-30") << qint64(100) << int(Kind::Part)
                            << qint64(70) << qint64(99);
    QTest::newRow("last byte") << QByteArray("bytes=99-") << qint64(100) << int(Kind::Part)
                               << qint64(99) << qint64(99);
    QTest::newRow("at size") << QByteArray("bytes=100-") << qint64(100) << int(Kind::Unsatisfiable)
                             << qint64(0) << qint64(0);
    QTest::newRow("empty file") << QByteArray("bytes=0-") << qint64(0) << int(Kind::Unsatisfiable)
                                << qint64(0) << qint64(0);
    QTest::newRow("zero suffix") << QByteArray("bytes=-0") << qint64(100)
                                 << int(Kind::Unsatisfiable) << qint64(0) << qint64(0);
    QTest::newRow("other unit") << QByteArray("items=0-") << qint64(100) << int(Kind::Whole)
                                << qint64(0) << qint64(0);
    QTest::newRow("several ranges")
        << QByteArray("bytes=0-1,5-6") << qint64(100) << int(Kind::Whole) << qint64(0) << qint64(0);
    QTest::newRow("garbage") << QByteArray("bytes=abc-") << qint64(100) << int(Kind::Whole)
                             << qint64(0) << qint64(0);
    QTest::newRow("reversed") << QByteArray("bytes=9-3") << qint64(100) << int(Kind::Whole)
                              << qint64(0) << qint64(0);
    QTest::newRow("no dash") << QByteArray("bytes=9") << qint64(100) << int(Kind::Whole)
                             << qint64(0) << qint64(0);
}

void TestUpdateFolder::parseRange()
{
    QFETCH(QByteArray, header);
    QFETCH(qint64, size);
    const UpdateFolder::RangeAsk ask = UpdateFolder::parseRange(header, size);
    QTEST(int(ask.kind), "kind");
    if (ask.kind == Kind::Part) {
        QTEST(ask.first, "first");
        QTEST(ask.last, "last");
    }
}

void TestUpdateFolder::rangeAnswers_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<qint64>("first");

    QTest::newRow("no range") << QByteArray() << 200 << QByteArray() << qint64(0);
    QTest::newRow("first attempt")
        << QByteArray("bytes=0-") << 206 << QByteArray("bytes 0-9999/10000") << qint64(0);
    QTest::newRow("resume") << QByteArray("bytes=5904-") << 206
                            << QByteArray("bytes 5904-9999/10000") << qint64(5904);
    QTest::newRow("past the end") << QByteArray("bytes=10000-") << 416
                                  << QByteArray("bytes */10000") << qint64(-1);
    QTest::newRow("malformed gives the whole file")
        << QByteArray("bytes=x-") << 200 << QByteArray() << qint64(0);
}

void TestUpdateFolder::rangeAnswers()
{
    QFETCH(QByteArray, range);
    QFETCH(qint64, first);
    const HttpResponse r = get(QStringLiteral("LookwellPro"), range).response;
    QTEST(r.status, "status");
    QTEST(r.header("Content-Range"), "contentRange");
    if (first >= 0)
        QCOMPARE(r.body, m_data.mid(first));
    QVERIFY(
        r.headBytes().contains("Content-Length: " + QByteArray::number(r.body.size()) + "\r\n"));
}

void TestUpdateFolder::contentTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("program") << QStringLiteral("LookwellPro")
                             << QByteArray("application/octet-stream");
    QTest::newRow("signature") << QStringLiteral("LookwellPro.minisig")
                               << QByteArray("application/octet-stream");
    QTest::newRow("picture") << QStringLiteral("Graphic1.gif") << QByteArray("image/gif");
    QTest::newRow("page") << QStringLiteral("OpeningScreen.htm") << QByteArray("text/html");
}

void TestUpdateFolder::contentTypes()
{
    QFETCH(QString, name);
    const HttpResponse r = get(name).response;
    QCOMPARE(r.status, 200);
    QTEST(r.header("Content-Type"), "type");
}

void TestUpdateFolder::refusesPathsOutsideTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");

    QTest::newRow("dot dot") << QStringLiteral("../secret") << 400;
    QTest::newRow("encoded dot dot") << QStringLiteral("%2e%2e/secret") << 400;
    QTest::newRow("encoded slash") << QStringLiteral("..%2Fsecret") << 400;
    QTest::newRow("all encoded") << QStringLiteral("%2E%2E%2Fsecret") << 400;
    QTest::newRow("backslash") << QStringLiteral("..%5Csecret") << 400;
    QTest::newRow("nul") << QStringLiteral("LookwellPro%00.gif") << 400;
    QTest::newRow("sub folder") << QStringLiteral("a/LookwellPro") << 400;
    QTest::newRow("link leading out") << QStringLiteral("link") << 404;
    QTest::newRow("missing file") << QStringLiteral("Graphic7.gif") << 404;
    QTest::newRow("folder itself") << QString() << 404;
    QTest::newRow("double encoded stays a name") << QStringLiteral("%252e%252e") << 404;
}

void TestUpdateFolder::refusesPathsOutsideTheFolder()
{
    QFETCH(QString, name);
    const HttpResponse r = get(name).response;
    QTEST(r.status, "status");
    QVERIFY(!r.body.contains("outside"));
}

void TestUpdateFolder::noFolderMeansNoFiles()
{
    SandboxState state;
    const RoutedAnswer a = route(fixture::proxyGet(QStringLiteral(
                                     "http://www.tessaly.example/downloads/updates/LookwellPro")),
                                 state);
    QCOMPARE(a.response.status, 404);
}

QTEST_GUILESS_MAIN(TestUpdateFolder)
#include "tst_updatefolder.moc"
