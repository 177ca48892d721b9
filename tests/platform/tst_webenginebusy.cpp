#include "WebEngineBrowser.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// The busy state on the real engine ends also for navigations that load no new document, so
// the loading marker of a tab never stays lit for good.
class TestWebEngineBusy final : public QObject
{
    Q_OBJECT

public:
    enum class Action
    {
        Navigate,
        NavigateThenStop,
    };
    Q_ENUM(Action)

private Q_SLOTS:
    void initTestCase();
    void busyEnds_data();
    void busyEnds();

private:
    QString writePage(const QString &name, const QByteArray &body);

    QTemporaryDir m_folder;
};

QString TestWebEngineBusy::writePage(const QString &name, const QByteArray &body)
{
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("<html><head><title>" + name.toLatin1() + "</title></head><body>" + body +
               "</body></html>");
    return path;
}

void TestWebEngineBusy::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(!writePage(QStringLiteral("first.html"), "<p id=\"part\">first</p>").isEmpty());
    QVERIFY(!writePage(QStringLiteral("second.html"), "<p>second</p>").isEmpty());
}

void TestWebEngineBusy::busyEnds_data()
{
    QTest::addColumn<QString>("address"); // "%1" stands for the first page's file URL
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("loadsDocument");

    QTest::newRow("another page") << QStringLiteral("second.html") << Action::Navigate << true;
    QTest::newRow("empty address completed to a bare scheme")
        << QStringLiteral("http://") << Action::Navigate << false;
    QTest::newRow("same page, other fragment")
        << QStringLiteral("%1#part") << Action::Navigate << false;
    QTest::newRow("same page, empty fragment")
        << QStringLiteral("%1#") << Action::Navigate << false;
    QTest::newRow("stop before the engine starts")
        << QStringLiteral("second.html") << Action::NavigateThenStop << true;
}

void TestWebEngineBusy::busyEnds()
{
    QFETCH(QString, address);
    QFETCH(Action, action);
    QFETCH(bool, loadsDocument);

    QWidget window;
    window.resize(400, 300);
    WebEngineBrowser browser(&window);
    browser.widget()->resize(400, 300);
    window.show();
    QSignalSpy completed(&browser, &WebBrowser::documentCompleted);
    const QString first = m_folder.filePath(QStringLiteral("first.html"));
    browser.navigate(first);
    QVERIFY(completed.wait(30000));
    QTRY_VERIFY_WITH_TIMEOUT(!browser.busy(), 10000);

    if (address.endsWith(QLatin1String(".html")))
        address = m_folder.filePath(address);
    if (address.contains(QLatin1String("%1")))
        address = address.arg(browser.locationUrl());

    switch (action) {
    case Action::Navigate:
        browser.navigate(address);
        // A page load is busy at once, before the engine has reported its start.
        if (loadsDocument)
            QVERIFY(browser.busy());
        break;
    case Action::NavigateThenStop:
        browser.navigate(address);
        browser.stop();
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!browser.busy(), 10000);
}

QTEST_MAIN(TestWebEngineBusy)
#include "tst_webenginebusy.moc"
