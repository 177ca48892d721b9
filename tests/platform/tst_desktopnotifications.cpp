/*
 * Checks DesktopNotifications against the session bus, once with no notification service on it and
 * once with a fake one. The first case expects the notShown signal to carry the summary back. The
 * second puts a FakeNotificationService under the standard name and path, and compares what its
 * slot recorded with what notify() was given. Both depend on initTestCase() for a connected bus
 * and for the desktop file name that the hint check looks for.
 */
#include "DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

// A notification service on the test's own session bus, as a desktop offers one.
class FakeNotificationService final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QString summary;
    QString body;
    QVariantMap hints;
    // Counted so that a notice sent twice shows up as 2 instead of just overwriting the texts.
    int calls = 0;

public Q_SLOTS:
    // QtDBus matches an incoming call by slot name and argument types, so the unused parameters
    // must stay, in this order. The returned number is the notice's id.
    uint Notify(const QString &, uint, const QString &, const QString &givenSummary,
                const QString &givenBody, const QStringList &, const QVariantMap &givenHints, int)
    {
        ++calls;
        summary = givenSummary;
        body = givenBody;
        hints = givenHints;
        return 7;
    }
};

// Notices go to the desktop's notification service over D-Bus; where there is none the
// program hears so and says it its own way.
class TestDesktopNotifications final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void noServiceIsTold();
    void serviceShowsTheNotice();
};

void TestDesktopNotifications::initTestCase()
{
    // A skip in initTestCase() skips every test of the class.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("No session bus here.");
    QGuiApplication::setDesktopFileName(QStringLiteral("example.tessaly.LookwellPro"));
}

void TestDesktopNotifications::noServiceIsTold()
{
    if (QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.Notifications")))
        QSKIP("This session has a notification service of its own.");
    DesktopNotifications notifications;
    QSignalSpy notShown(&notifications, &DesktopNotifications::notShown);
    notifications.notify(QStringLiteral("bob got worse"), QStringLiteral("1 more negative"));
    // wait() counts only signals that come after it starts, so notShown has to arrive from the
    // event loop once notify() has returned.
    QVERIFY(notShown.wait(30000));
    QCOMPARE(notShown.first().at(0).toString(), QStringLiteral("bob got worse"));
}

void TestDesktopNotifications::serviceShowsTheNotice()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeNotificationService service;
    // The object goes up before the name is claimed, so whoever sees the name can already call it.
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                               QDBusConnection::ExportAllSlots));
    if (!bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        QSKIP("The session's notification name is taken.");

    DesktopNotifications notifications;
    QSignalSpy notShown(&notifications, &DesktopNotifications::notShown);
    notifications.notify(QStringLiteral("bob got worse"), QStringLiteral("1 more negative"));
    QTRY_COMPARE_WITH_TIMEOUT(service.calls, 1, 10000);
    QCOMPARE(service.summary, QStringLiteral("bob got worse"));
    QCOMPARE(service.body, QStringLiteral("1 more negative"));
    // The desktop matches the notice to the program's own entry.
    QCOMPARE(service.hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("example.tessaly.LookwellPro"));
    // Keeps the event loop running, so that a late notShown would still be counted.
    QTest::qWait(200);
    QCOMPARE(notShown.count(), 0);

    bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

QTEST_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
