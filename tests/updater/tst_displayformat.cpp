/*
 * Pins down the exact texts produced by free formatting and path functions. Table-driven slots
 * take their rows from the matching _data slot, and the :: prefix in the calls picks the free
 * function over the test slot of the same name. The default QLocale is shared state that affects
 * the number texts, so it is put back to C after every row. The label and disk checks use a real
 * QLabel and a real temporary folder.
 */
#include "DisplayFormat.h"
#include "PathParts.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

// The label texts of the download window: sizes, times, shortened paths and path parts.
class TestDisplayFormat final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void formatBytes_data();
    void formatBytes();
    void formatBytesUsesLocaleSeparator_data();
    void formatBytesUsesLocaleSeparator();
    void formatSeconds_data();
    void formatSeconds();
    void shortenToFit_data();
    void shortenToFit();
    void shortenToFitMeasuresTheLabel();
    void pathPart_data();
    void pathPart();
    void withTrailingSeparator_data();
    void withTrailingSeparator();
    void diskFreeBytes();
};

namespace {

constexpr double KiB = 1024.0;
constexpr double MiB = KiB * KiB;
constexpr double GiB = MiB * KiB;

QString native(const char *path)
{
    return QDir::toNativeSeparators(QString::fromLatin1(path));
}

} // namespace

// Starts from the C locale, so the expected decimal points don't depend on the machine's settings.
void TestDisplayFormat::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

// Runs after each data row, even a failed one, so the German locale set by one slot can't reach
// the next.
void TestDisplayFormat::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TestDisplayFormat::formatBytes_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");

    // A null mask asks for the default format: whole numbers for KB, one decimal for MB and GB.
    const QString none;
    const QString tenths = QStringLiteral("###.0");
    QTest::newRow("zero") << 0.0 << none << QStringLiteral("0 bytes");
    QTest::newRow("512") << 512.0 << none << QStringLiteral("512 bytes");
    QTest::newRow("1023") << 1023.0 << none << QStringLiteral("1023 bytes");
    QTest::newRow("1023.5") << 1023.5 << none << QStringLiteral("1023.5 bytes");
    QTest::newRow("mask ignored below 1 KB") << 1023.5 << tenths << QStringLiteral("1023.5 bytes");
    // Below 1 KB the value keeps up to 15 significant digits: here 2 before the point and 13 after
    // it.
    QTest::newRow("fraction keeps 15 digits")
        << 100.0 / 3.0 << tenths << QStringLiteral("33.3333333333333 bytes");
    QTest::newRow("1024") << KiB << none << QStringLiteral("1 KB");
    // 1536 / 1024 is 1.5 and 2560 / 1024 is 2.5. Rounding halves to even would give 2 for both, so
    // it takes the second row to show that halves go away from zero.
    QTest::newRow("1536 rounds half away") << 1536.0 << none << QStringLiteral("2 KB");
    QTest::newRow("2560 rounds half away") << 2560.0 << none << QStringLiteral("3 KB");
    QTest::newRow("2500 with mask") << 2500.0 << tenths << QStringLiteral("2.4 KB");
    QTest::newRow("rate 51200 over 6 s") << 51200.0 / 6.0 << tenths << QStringLiteral("8.3 KB");
    // The unit is picked before rounding: 1048575 / 1024 is 1023.999, still KB, which then rounds
    // to 1024.
    QTest::newRow("1048575") << MiB - 1 << none << QStringLiteral("1024 KB");
    QTest::newRow("1048576") << MiB << none << QStringLiteral("1.0 MB");
    // 2.25 is exact in binary, so this is a true half: 2.3 is away from zero, where half to even
    // would give 2.2.
    QTest::newRow("MB with mask") << 2.25 * MiB << tenths << QStringLiteral("2.3 MB");
    QTest::newRow("1073741823") << GiB - 1 << none << QStringLiteral("1024.0 MB");
    QTest::newRow("1073741824") << GiB << none << QStringLiteral("1.0 GB");
    QTest::newRow("no thousands separator") << 1500.0 * GiB << none << QStringLiteral("1500.0 GB");
    QTest::newRow("negative") << -1.0 << none << QString();
}

void TestDisplayFormat::formatBytes()
{
    QFETCH(double, value);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    QCOMPARE(::formatBytes(value, mask), expected);
}

// German puts a comma before the decimals and would group thousands as 1.500,0; the last row
// checks that no grouping appears.
void TestDisplayFormat::formatBytesUsesLocaleSeparator_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bytes") << 1023.5 << QStringLiteral("1023,5 bytes");
    QTest::newRow("MB") << MiB << QStringLiteral("1,0 MB");
    QTest::newRow("GB without grouping") << 1500.0 * GiB << QStringLiteral("1500,0 GB");
}

void TestDisplayFormat::formatBytesUsesLocaleSeparator()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(::formatBytes(value), expected);
}

// The range is chosen from the unrounded value: 59.5 is below 60 and so shows as 60 sec, not 1 min
// 0 sec.
void TestDisplayFormat::formatSeconds_data()
{
    QTest::addColumn<float>("seconds");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0") << 0.0f << QStringLiteral("0 sec");
    QTest::newRow("half a second rounds up") << 0.5f << QStringLiteral("1 sec");
    QTest::newRow("45") << 45.0f << QStringLiteral("45 sec");
    QTest::newRow("59") << 59.0f << QStringLiteral("59 sec");
    QTest::newRow("59.5") << 59.5f << QStringLiteral("60 sec");
    QTest::newRow("60") << 60.0f << QStringLiteral("1 min 0 sec");
    QTest::newRow("125") << 125.0f << QStringLiteral("2 min 5 sec");
    // Minutes are cut off but seconds are rounded first: 119.6 / 60 gives 1, and 119.6 rounds to
    // 120, which leaves 0 of 60.
    QTest::newRow("119.6 truncates minutes") << 119.6f << QStringLiteral("1 min 0 sec");
    // Here halves go to the even number, unlike the 0.5 above: 150.5 becomes 150, leaving 30, and
    // 151.5 becomes 152, leaving 32.
    QTest::newRow("150.5 halves to even") << 150.5f << QStringLiteral("2 min 30 sec");
    QTest::newRow("151.5 halves to even") << 151.5f << QStringLiteral("2 min 32 sec");
    QTest::newRow("3599") << 3599.0f << QStringLiteral("59 min 59 sec");
    QTest::newRow("3600") << 3600.0f << QStringLiteral("1 hr 0 min");
    QTest::newRow("3725") << 3725.0f << QStringLiteral("1 hr 2 min");
    // 5430 / 60 is 90.5 minutes, which rounds to the even 90 and leaves 30 after the hour;
    // rounding up would show 31.
    QTest::newRow("minutes halve to even") << 5430.0f << QStringLiteral("1 hr 30 min");
    QTest::newRow("a day") << 90000.0f << QStringLiteral("25 hr 0 min");
    QTest::newRow("negative") << -30.0f << QStringLiteral("-1 hr 0 min");
    QTest::newRow("no rate yet") << std::numeric_limits<float>::infinity() << QString();
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << QString();
}

void TestDisplayFormat::formatSeconds()
{
    QFETCH(float, seconds);
    QFETCH(QString, expected);
    QCOMPARE(::formatSeconds(seconds), expected);
}

// Widths count 10 per character. The first try keeps 8 characters on each side of the three dots,
// 19 in all, so 190 just holds it; 150 holds 6 + 3 + 6.
void TestDisplayFormat::shortenToFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
    QTest::newRow("fits") << twenty << 200 << twenty;
    QTest::newRow("first try keeps 8 each side")
        << twenty << 190 << QStringLiteral("abcdefgh...mnopqrst");
    QTest::newRow("shortens until it fits") << twenty << 150 << QStringLiteral("abcdef...opqrst");
    // Shortening stops at 4 + 3 + 4 = 11 characters even if that is too wide. A text of 11 would
    // gain nothing and stays whole, while 12 still shrinks to 11.
    QTest::newRow("never below 4 each side") << twenty << 0 << QStringLiteral("abcd...qrst");
    QTest::newRow("11 characters stay")
        << QStringLiteral("abcdefghijk") << 10 << QStringLiteral("abcdefghijk");
    QTest::newRow("12 characters")
        << QStringLiteral("abcdefghijkl") << 10 << QStringLiteral("abcd...ijkl");
    QTest::newRow("empty") << QString() << 0 << QString();
}

void TestDisplayFormat::shortenToFit()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    // Collects each text handed to the measuring function. last() needs at least one entry, so
    // even a text returned unchanged, or an empty one, has to be measured.
    QList<QString> measured;
    const auto tenPerCharacter = [&measured](const QString &t) {
        measured.append(t);
        return int(t.size()) * 10;
    };
    QCOMPARE(::shortenToFit(width, text, tenPerCharacter), expected);
    // Each try is measured again, the last one being the result.
    QCOMPARE(measured.last(), expected);
}

// Font widths differ between machines, so the result isn't compared with a fixed text: it must
// fit, and the parts around the dots must be the path's own start and end.
void TestDisplayFormat::shortenToFitMeasuresTheLabel()
{
    QLabel label;
    label.setFixedWidth(120);
    const QString path = QStringLiteral("/home/someone/Programs/Lookwell Pro/Graphic1.gif");
    const QString shortened = ::shortenToFit(&label, path);
    QVERIFY(shortened.contains(QLatin1String("...")));
    QVERIFY(QFontMetrics(label.font()).horizontalAdvance(shortened) <= label.width());
    QVERIFY(path.startsWith(shortened.section(QLatin1String("..."), 0, 0)));
    QVERIFY(path.endsWith(shortened.section(QLatin1String("..."), 1)));

    label.setFixedWidth(2000);
    QCOMPARE(::shortenToFit(&label, path), path);
}

// The folder part keeps its trailing separator, so folder and name joined give the path again. A
// bare name has no separator and comes back whole for both requests; a URL that ends in a slash
// has an empty name.
void TestDisplayFormat::pathPart_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("wantName");
    QTest::addColumn<bool>("isUrl");
    QTest::addColumn<QString>("expected");

    const QString file = native("/opt/lookwell/Graphic1.gif");
    QTest::newRow("path name") << file << true << false << QStringLiteral("Graphic1.gif");
    QTest::newRow("path folder") << file << false << false << native("/opt/lookwell/");
    QTest::newRow("bare name") << QStringLiteral("Graphic1.gif") << true << false
                               << QStringLiteral("Graphic1.gif");
    QTest::newRow("bare name folder")
        << QStringLiteral("Graphic1.gif") << false << false << QStringLiteral("Graphic1.gif");
    const QString url = QStringLiteral("http://www.tessaly.example/downloads/updates/Graphic2.gif");
    QTest::newRow("url name") << url << true << true << QStringLiteral("Graphic2.gif");
    QTest::newRow("url folder") << url << false << true
                                << QStringLiteral("http://www.tessaly.example/downloads/updates/");
    QTest::newRow("url ending in slash")
        << QStringLiteral("http://www.tessaly.example/") << true << true << QString();
}

void TestDisplayFormat::pathPart()
{
    QFETCH(QString, path);
    QFETCH(bool, wantName);
    QFETCH(bool, isUrl);
    QFETCH(QString, expected);
    QCOMPARE(::pathPart(path, wantName, isUrl), expected);
}

void TestDisplayFormat::withTrailingSeparator_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("added") << native("/opt/lookwell") << native("/opt/lookwell/");
    QTest::newRow("kept") << native("/opt/lookwell/") << native("/opt/lookwell/");
    QTest::newRow("empty") << QString() << native("/");
}

void TestDisplayFormat::withTrailingSeparator()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(::withTrailingSeparator(path), expected);
}

// A path that doesn't exist reports 0, so the result alone can't tell it from a full disk.
void TestDisplayFormat::diskFreeBytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(::diskFreeBytes(dir.path()) > 0);
    QCOMPARE(::diskFreeBytes(dir.filePath(QStringLiteral("no/such/volume"))), 0.0);
}

QTEST_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
