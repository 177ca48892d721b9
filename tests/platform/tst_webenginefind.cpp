#include "WebEngineBrowser.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Find on a real page: the engine's answer reaches the caller with the counts.
class TestWebEngineFind final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findCountsAndMovesThroughMatches();
};

void TestWebEngineFind::findCountsAndMovesThroughMatches()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p>apple pear apple</p><p>Apple plum</p></body></html>");
    file.close();

    QWidget window;
    window.resize(400, 300);
    WebEngineBrowser browser(&window);
    browser.widget()->resize(400, 300);
    window.show();
    QSignalSpy complete(&browser, &WebBrowser::documentCompleted);
    browser.navigate(path);
    QVERIFY(complete.wait(30000));

    QSignalSpy found(&browser, &WebBrowser::findTextFinished);
    browser.findText(QStringLiteral("apple"), false);
    QVERIFY(found.wait(10000));
    QCOMPARE(found.last().at(0).toString(), QStringLiteral("apple"));
    QCOMPARE(found.last().at(2).toInt(), 3);
    const int first = found.last().at(1).toInt();
    QVERIFY(first >= 1);

    browser.findText(QStringLiteral("apple"), false);
    QTRY_COMPARE_WITH_TIMEOUT(found.size(), 2, 10000);
    QCOMPARE(found.last().at(1).toInt(), first % 3 + 1);

    browser.findText(QStringLiteral("cherry"), false);
    QTRY_COMPARE_WITH_TIMEOUT(found.size(), 3, 10000);
    QCOMPARE(found.last().at(2).toInt(), 0);
}

QTEST_MAIN(TestWebEngineFind)
#include "tst_webenginefind.moc"
