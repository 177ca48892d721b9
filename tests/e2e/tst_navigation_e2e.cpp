#include "FMain.h"
#include "LookupFlow.h"
#include "Navigation.h"
#include "SandboxProcess.h"
#include "SettingsStore.h"
#include "Shell.h"
#include "Start.h"
#include "WebEngineBrowser.h"

#include <memory>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPrinter>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// A lookup tab used as a browser against the sandbox: a link, Back, the tab's Home command,
// and printing every tab without a dialog.
class TestNavigationEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void linkBackAndHome();
    void printAllWritesEveryPage();

private:
    void waitUntilIdle();
    static void clickFirstLink(QWebEngineView *view);

    SandboxProcess m_sandbox;
    QTemporaryDir m_folder;
    std::unique_ptr<SettingsStore> m_settings;
    DesktopShell m_shell;
    std::unique_ptr<FMain> m_window;
};

void TestNavigationEndToEnd::initTestCase()
{
    QVERIFY2(m_sandbox.start(), qPrintable(m_sandbox.errorString()));
    qputenv("http_proxy", m_sandbox.proxyUrl().toString().toUtf8());
    m_settings = std::make_unique<SettingsStore>(m_folder.filePath(QStringLiteral("settings.ini")));
    m_window = std::make_unique<FMain>(
        Start::desktopServices(m_settings.get(), &m_shell, nullptr, m_folder.path()));
    m_window->OnFormLoad();
    m_window->show();
    m_window->controls().cmbUserID->setEditText(QStringLiteral("abc"));
    m_window->lookupFlow().GetData();
    waitUntilIdle();
}

void TestNavigationEndToEnd::cleanupTestCase()
{
    WebEngineBrowser::setDefaultPrinterFactory({});
    m_window.reset();
    m_sandbox.stop();
}

void TestNavigationEndToEnd::waitUntilIdle()
{
    for (int i = 0; i < TabCount; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->controls().browser(i)->busy(), 30000);
}

void TestNavigationEndToEnd::clickFirstLink(QWebEngineView *view)
{
    QPoint centre;
    bool found = false;
    view->page()->runJavaScript(
        QStringLiteral("(function(){ const r = document.querySelector('a[href]')"
                       ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2];"
                       "})()"),
        [&](const QVariant &result) {
            const QVariantList xy = result.toList();
            if (xy.size() == 2) {
                centre = QPoint(qRound(xy.at(0).toDouble()), qRound(xy.at(1).toDouble()));
                found = true;
            }
        });
    QTRY_VERIFY_WITH_TIMEOUT(found, 10000);
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(target, Qt::LeftButton, {}, centre);
}

void TestNavigationEndToEnd::linkBackAndHome()
{
    WebBrowser *seller = m_window->controls().browser(SellerTab);
    const QString lookupPage = seller->locationURL();
    QVERIFY(lookupPage.contains(QLatin1String("ViewListedItems")));

    // Follow the page's first link with a real click: the engine lets Back skip pages that
    // were left without a user's gesture.
    auto *view = qobject_cast<QWebEngineView *>(seller->widget());
    QVERIFY(view);
    QSignalSpy completed(seller, &WebBrowser::documentComplete);
    clickFirstLink(view);
    QVERIFY(completed.wait(30000));
    QVERIFY(seller->locationURL() != lookupPage);
    QTRY_VERIFY(m_window->state().bSellerBack);

    m_window->navigation().OnNavigateBar(QStringLiteral("Back"));
    QTRY_COMPARE_WITH_TIMEOUT(seller->locationURL(), lookupPage, 30000);
    waitUntilIdle();

    // The tab's Home command builds the lookup address again and asks the server for it.
    clickFirstLink(view);
    QTRY_VERIFY_WITH_TIMEOUT(seller->locationURL() != lookupPage, 30000);
    waitUntilIdle();
    const int before = m_sandbox.requests().size();
    m_window->navigation().OnNavigateBar(QStringLiteral("Home"));
    QTRY_COMPARE_WITH_TIMEOUT(seller->locationURL(), lookupPage, 30000);
    bool requested = false;
    const QList<LoggedRequest> requests = m_sandbox.requests();
    for (qsizetype i = before; i < requests.size(); ++i)
        requested = requested || requests.at(i).url == lookupPage;
    QVERIFY(requested);
}

void TestNavigationEndToEnd::printAllWritesEveryPage()
{
    waitUntilIdle();
    QTemporaryDir out;
    int printed = 0;
    WebEngineBrowser::setDefaultPrinterFactory([&out, &printed] {
        auto *printer = new QPrinter(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(out.filePath(QStringLiteral("page%1.pdf").arg(++printed)));
        return printer;
    });

    QList<std::shared_ptr<QSignalSpy>> finished;
    for (int i = 0; i < TabCount; ++i)
        finished.append(std::make_shared<QSignalSpy>(m_window->controls().browser(i),
                                                     &WebBrowser::printFinished));
    m_window->controls().menus.mnuFilePrintAll->trigger();
    // One page after the other, each brought to the front of the stack while it prints.
    QTRY_COMPARE_WITH_TIMEOUT(printed, TabCount, 60000);
    for (const auto &spy : finished) {
        QTRY_COMPARE_WITH_TIMEOUT(spy->size(), 1, 30000);
        QCOMPARE(spy->constFirst().constFirst().toBool(), true);
    }
    for (int i = 1; i <= TabCount; ++i) {
        const QString pdf = out.filePath(QStringLiteral("page%1.pdf").arg(i));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pdf).size() > 1000, 30000);
    }
    // The tab in front is still the one the user had.
    QCOMPARE(m_window->controls().SSTab1->currentWidget()->isVisible(), true);
}

QTEST_MAIN(TestNavigationEndToEnd)
#include "tst_navigation_e2e.moc"
