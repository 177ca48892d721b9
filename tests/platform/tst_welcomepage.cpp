#include "WebEngineBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// The staged welcome page with the real engine: its pictures reach every tab, whether the tab
// is in front at start, brought to the front later, or never shown.
class TestWelcomePage final : public QObject
{
    Q_OBJECT

public:
    enum class Placement
    {
        Front,
        BroughtToFront,
        Behind
    };
    Q_ENUM(Placement)

private Q_SLOTS:
    void picturesArrive_data();
    void picturesArrive();

private:
    static int loadedPictures(QWebEngineView *view);
};

int TestWelcomePage::loadedPictures(QWebEngineView *view)
{
    int count = -1;
    bool answered = false;
    view->page()->runJavaScript(
        QStringLiteral("Array.from(document.images).filter(function (img) {"
                       "  return img.complete && img.naturalWidth > 0; }).length"),
        [&](const QVariant &result) {
            count = result.toInt();
            answered = true;
        });
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        return -1;
    return count;
}

void TestWelcomePage::picturesArrive_data()
{
    QTest::addColumn<Placement>("placement");
    QTest::newRow("tab in front") << Placement::Front;
    QTest::newRow("tab brought to front after loading") << Placement::BroughtToFront;
    QTest::newRow("tab never shown") << Placement::Behind;
}

void TestWelcomePage::picturesArrive()
{
    QFETCH(Placement, placement);
    const QString page = QDir(qEnvironmentVariable("LOOKWELL_BIN_DIR"))
                             .filePath(QStringLiteral("OpeningScreen.htm"));
    QVERIFY2(QFileInfo::exists(page), qPrintable(page));

    QTabWidget tabs;
    tabs.resize(800, 600);
    auto *front = new QWidget;
    auto *behind = new QWidget;
    tabs.addTab(front, QStringLiteral("front"));
    tabs.addTab(behind, QStringLiteral("behind"));
    WebEngineBrowser browser(placement == Placement::Front ? front : behind);
    browser.trustLocalPage(page);
    browser.widget()->resize(780, 560);
    tabs.show();

    QSignalSpy complete(&browser, &WebBrowser::documentCompleted);
    browser.navigate(page);
    QVERIFY(complete.wait(30000));
    if (placement == Placement::BroughtToFront)
        tabs.setCurrentWidget(behind);

    auto *view = qobject_cast<QWebEngineView *>(browser.widget());
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(loadedPictures(view), 6, 15000);
}

QTEST_MAIN(TestWelcomePage)
#include "tst_welcomepage.moc"
