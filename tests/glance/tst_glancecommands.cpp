#include "GlanceCommands.h"
#include "GlanceWindow.h"
#include "MainWindowFixture.h"
#include "Sites.h"
#include "WindowParts.h"

#include <QAction>
#include <QTest>

// The glance window of a main window shows the site in force, and follows a switch of it.
class TestGlanceCommands final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheSiteInForce();
};

void TestGlanceCommands::followsTheSiteInForce()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    window.menus().toolsFavoritesGlance->trigger();
    GlanceCommands &commands = part<GlanceCommands>(window);
    QVERIFY(commands.glanceWindow());
    QCOMPARE(commands.glanceWindow()->siteKey(), Sites::mainSite().key);

    const int uk = Sites::indexByKey(QStringLiteral("UK"));
    window.menus().optionsSiteItems[static_cast<size_t>(uk)]->trigger();
    QVERIFY(commands.glanceWindow());
    QCOMPARE(commands.glanceWindow()->siteKey(), QStringLiteral("UK"));
    QVERIFY(commands.glanceWindow()->isVisible());

    // A site without today's pages has nothing to check: the window goes.
    const int japan = Sites::indexByKey(QStringLiteral("Japan"));
    window.menus().optionsSiteItems[static_cast<size_t>(japan)]->trigger();
    QVERIFY(!commands.glanceWindow());
}

QTEST_MAIN(TestGlanceCommands)
#include "tst_glancecommands.moc"
