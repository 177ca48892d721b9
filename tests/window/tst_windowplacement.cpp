/*
 * Tests how window placement is saved, checked and restored. The first tests give the
 * WindowPlacement functions fixed rectangles and texts, so their results do not depend on the real
 * screen. The later ones run real windows: a placement is saved by closing the window or written
 * straight into the fixture's settings, and the next window made from the same fixture must take
 * it up or fall back to the designed size.
 */
#include "CompactWindow.h"
#include "MainWindowFixture.h"
#include "RememberedPlacement.h"
#include "WindowParts.h"
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// The main window and the compact window come back where they were when closed; anything
// unusable in the settings gives their designed place.
class TestWindowPlacement final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isOnAnyScreen_data();
    void isOnAnyScreen();
    void cascaded_data();
    void cascaded();
    void unusableText_data();
    void unusableText();
    void mainWindowComesBack_data();
    void mainWindowComesBack();
    void mainWindowIgnoresUnusableValues_data();
    void mainWindowIgnoresUnusableValues();
    void compactWindowComesBack();
};

namespace {
const QString section = QString::fromLatin1(WindowPlacement::section);
const QString mainKey = QString::fromLatin1(WindowPlacement::mainWindowKey);

// A function rather than a constant, because the screen can be asked for only once the application
// object exists.
QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// What saveGeometry writes for a window that stood at frame.
QString savedAt(const QRect &frame)
{
    // The widget is never shown, so no window manager can move it and the requested frame is what
    // gets saved.
    QWidget window;
    window.setGeometry(frame);
    return WindowPlacement::encode(window.saveGeometry());
}

// Measured on a separate fixture into which no placement was written; the size is returned by
// value and outlives that window.
QSize designedSize()
{
    MainWindowFixture f;
    return f.create().size();
}
} // namespace

void TestWindowPlacement::isOnAnyScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("onScreen");
    const QList<QRect> screens{QRect(0, 0, 1600, 1200), QRect(1600, 200, 1024, 768)};
    QTest::newRow("inside the first") << QRect(100, 100, 600, 400) << true;
    QTest::newRow("partly off the left edge") << QRect(-500, 100, 600, 400) << true;
    QTest::newRow("on the second") << QRect(1700, 300, 600, 400) << true;
    // The first screen ends at x 1599 and the second starts at y 200. This frame starts at x 1700
    // and ends at y 149, so it lies in the gap above the second screen.
    QTest::newRow("where no screen is") << QRect(1700, 0, 600, 150) << false;
    QTest::newRow("right of both") << QRect(2700, 100, 600, 400) << false;
    QTest::newRow("above both") << QRect(100, -900, 600, 400) << false;
    QTest::newRow("no size") << QRect(100, 100, 0, 0) << false;
}

void TestWindowPlacement::isOnAnyScreen()
{
    QFETCH(QRect, frame);
    QFETCH(bool, onScreen);
    const QList<QRect> screens{QRect(0, 0, 1600, 1200), QRect(1600, 200, 1024, 768)};
    QCOMPARE(WindowPlacement::isOnAnyScreen(frame, screens), onScreen);
    QVERIFY(!WindowPlacement::isOnAnyScreen(frame, {}));
}

void TestWindowPlacement::cascaded_data()
{
    QTest::addColumn<QRect>("previous");
    QTest::addColumn<QPoint>("next");
    QTest::newRow("one step right and down") << QRect(100, 50, 600, 400) << QPoint(130, 80);
    // The area ends at x 1599 and y 1199. One step of 30 leads to (1000, 800), where 600 by 400
    // ends exactly there. From x 990 the window would end at 1619, so the next row starts again at
    // the area's corner (0, 20).
    QTest::newRow("fits to the last pixel") << QRect(970, 770, 600, 400) << QPoint(1000, 800);
    QTest::newRow("past the right edge") << QRect(990, 100, 600, 400) << QPoint(0, 20);
    QTest::newRow("past the bottom edge") << QRect(100, 790, 600, 400) << QPoint(0, 20);
    QTest::newRow("larger than the area") << QRect(200, 20, 1700, 1300) << QPoint(0, 20);
    // It fits nowhere, but starting again at the corner would cover the previous window exactly,
    // so the step is taken all the same.
    QTest::newRow("larger, in the corner") << QRect(0, 20, 1700, 1300) << QPoint(30, 50);
}

void TestWindowPlacement::cascaded()
{
    QFETCH(QRect, previous);
    QFETCH(QPoint, next);
    const QRect available(0, 20, 1600, 1180);
    QCOMPARE(WindowPlacement::cascaded(previous, available, 30), next);
}

void TestWindowPlacement::unusableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("not base64") << QStringLiteral("@@not a geometry@@");
    QTest::newRow("other bytes") << QStringLiteral("aGVsbG8gd29ybGQ=");
    QTest::newRow("cut short") << savedAt(QRect(10, 10, 300, 200)).left(12);
}

void TestWindowPlacement::unusableText()
{
    QFETCH(QString, text);
    const std::optional<QByteArray> bytes = WindowPlacement::decode(text);
    // Either stage may refuse the text: decode() returns nothing, or readFrame() finds no frame in
    // the bytes.
    QVERIFY(!bytes || !WindowPlacement::readFrame(*bytes));
}

void TestWindowPlacement::mainWindowComesBack_data()
{
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("moved and resized") << QRect(40, 30, 700, 520) << false;
    QTest::newRow("maximized") << QRect(60, 50, 650, 480) << true;
}

void TestWindowPlacement::mainWindowComesBack()
{
    QFETCH(QRect, place);
    QFETCH(bool, maximized);

    MainWindowFixture f;
    {
        MainWindow &window = f.create();
        // Never narrower than the window allows, whatever its tabs need.
        place.setWidth(qMax(place.width(), window.minimumWidth()));
        // Set before showMaximized(), so that the maximized window has this place to go back to.
        window.setGeometry(place);
        if (maximized)
            window.showMaximized();
        else
            window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.isMaximized(), maximized);
        window.close();
    }
    QVERIFY(!f.settings->read(section, mainKey).isEmpty());

    MainWindow &again = f.create();
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QTRY_COMPARE(again.isMaximized(), maximized);
    // normalGeometry() is the place without maximizing, so the maximized row also proves that the
    // place underneath was kept.
    QCOMPARE(again.normalGeometry(), place);
}

void TestWindowPlacement::mainWindowIgnoresUnusableValues_data()
{
    QTest::addColumn<QString>("saved");
    QTest::newRow("garbled text") << QStringLiteral("@@not a geometry@@");
    QTest::newRow("other bytes") << QStringLiteral("aGVsbG8gd29ybGQ=");
    QTest::newRow("cut short") << savedAt(QRect(40, 30, 700, 520)).left(40);
    QTest::newRow("no size") << savedAt(QRect(40, 30, 0, 0));
    // right() is the last pixel inside: on a screen 1280 wide starting at 0 it is 1279, and the
    // frame starts at 1679.
    QTest::newRow("right of the screen")
        << savedAt(QRect(screenArea().right() + 400, 30, 700, 520));
    QTest::newRow("below the screen") << savedAt(QRect(40, screenArea().bottom() + 400, 700, 520));
}

void TestWindowPlacement::mainWindowIgnoresUnusableValues()
{
    QFETCH(QString, saved);
    const QSize designed = designedSize();

    MainWindowFixture f;
    // Written before create(), so that the window meets the bad value when it starts.
    f.settings->write(section, mainKey, saved);
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), designed);
    QVERIFY(!window.isMaximized());
    QVERIFY(screenArea().intersects(window.frameGeometry()));
}

void TestWindowPlacement::compactWindowComesBack()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.move(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The first time it opens where the main window stands.
    window.showCompactWindow();
    CompactWindow *compact = findPart<CompactWindow>(window);
    QVERIFY(compact);
    QVERIFY(QTest::qWaitForWindowExposed(compact));
    // Integer division: 350 / 15 is 23, so a main window at y 20 puts the compact one at y 43.
    QCOMPARE(compact->pos(), QPoint(window.x(), window.y() + 350 / 15));

    // The position and the width both differ from those it opened with, so neither can match by
    // chance on the second opening.
    const QRect place(130, 140, compact->width() + 60, compact->height());
    compact->setGeometry(place);
    QTRY_COMPARE(compact->geometry(), place);
    compact->restoreMainWindow();
    // The compact window must be gone, not just hidden. The old pointer is invalid from here on,
    // which is why it is looked up again below.
    QTRY_VERIFY(!findPart<CompactWindow>(window));
    QTRY_VERIFY(window.isVisible());

    window.showCompactWindow();
    compact = findPart<CompactWindow>(window);
    QVERIFY(compact);
    QVERIFY(QTest::qWaitForWindowExposed(compact));
    QCOMPARE(compact->geometry(), place);
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
