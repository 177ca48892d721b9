#include "CannedPageServer.h"
#include "PageDownload.h"
#include "WebEngineBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <signal.h>

// A hostile page in the real engine: its dialogs are answered at once and show inside its own
// view, so that neither the window nor another page waits for them; the user can silence them,
// a page that does nothing but show them is stopped, and files it tries to save on its own
// are refused, whatever the user clicks outside the page.
class TestPageDialogs final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dialogsAnsweredAtOnce_data();
    void dialogsAnsweredAtOnce();
    void questionAnsweredOkTheNextTime_data();
    void questionAnsweredOkTheNextTime();
    void otherPagesGoOnWhileADialogShows();
    void endlessAlertsAreStopped();
    void repeatedAlertsCanBeSilenced();
    void pageThatAsksBeforeLeavingIsLeft();
    void windowClosesWhileADialogShows();
    void filesSavedOnlyAfterAClick();
    void endedProcessIsReported();

private:
    QWidget *panel() const;
    bool panelShows(const QString &text) const;
    void clickPanel(const QString &button);
    // Loads the page at path of the canned server, with that body.
    void serve(const QByteArray &path, const QByteArray &html);
    QString title() const;
    QString titleOf(WebBrowser *browser) const;
    // Sends browser to a page without dialogs, on another site when otherSite, and waits for it.
    bool showsCalmPage(WebBrowser *browser, bool otherSite);
    QWebEnginePage *page() const;

    CannedPageServer m_server;
    QWidget *m_window = nullptr;
    QLineEdit *m_box = nullptr;
    WebEngineBrowser *m_browser = nullptr;
};

namespace {
constexpr int patience = 20000;
}

void TestPageDialogs::init()
{
    if (!m_server.isListening())
        QVERIFY(m_server.start());
    m_window = new QWidget;
    m_window->resize(640, 480);
    auto *column = new QVBoxLayout(m_window);
    // Stands for the rest of the window: the user-ID box, the menus, the other tabs.
    m_box = new QLineEdit(m_window);
    column->addWidget(m_box);
    auto *holder = new QWidget(m_window);
    column->addWidget(holder, 1);
    m_browser = new WebEngineBrowser(holder);
    m_browser->widget()->resize(620, 400);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestPageDialogs::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

QWidget *TestPageDialogs::panel() const
{
    return m_browser->widget()->findChild<QWidget *>(QStringLiteral("pageDialog"));
}

bool TestPageDialogs::panelShows(const QString &text) const
{
    return QTest::qWaitFor(
        [&] {
            QWidget *p = panel();
            auto *message =
                p ? p->findChild<QLabel *>(QStringLiteral("pageDialogMessage")) : nullptr;
            return p && p->isVisible() && message && message->text().contains(text);
        },
        patience);
}

void TestPageDialogs::serve(const QByteArray &path, const QByteArray &html)
{
    CannedPageServer::Answer answer;
    answer.body = html;
    m_server.setAnswer(path, answer);
    m_browser->navigate(m_server.address(path));
}

QString TestPageDialogs::title() const
{
    return titleOf(m_browser);
}

QString TestPageDialogs::titleOf(WebBrowser *browser) const
{
    return qobject_cast<QWebEngineView *>(browser->widget())->title();
}

bool TestPageDialogs::showsCalmPage(WebBrowser *browser, bool otherSite)
{
    CannedPageServer::Answer calm;
    calm.body = "<html><head><title>calm</title></head><body>calm</body></html>";
    m_server.setAnswer("/calm", calm);
    QString address = m_server.address("/calm");
    if (otherSite)
        address.replace(QLatin1String("127.0.0.1"), QLatin1String("localhost"));
    browser->navigate(address);
    return QTest::qWaitFor([&] { return titleOf(browser) == QLatin1String("calm"); }, patience);
}

QWebEnginePage *TestPageDialogs::page() const
{
    return qobject_cast<QWebEngineView *>(m_browser->widget())->page();
}

void TestPageDialogs::clickPanel(const QString &button)
{
    // A real click, through the application's event filters, as the user's.
    QTest::mouseClick(panel()->findChild<QPushButton *>(button), Qt::LeftButton);
}

void TestPageDialogs::dialogsAnsweredAtOnce_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("answered");

    QTest::newRow("alert") << QByteArray("alert('Hello there'); document.title = 'after';")
                           << QStringLiteral("after");
    QTest::newRow("confirm: Cancel")
        << QByteArray("document.title = confirm('Hello there') ? 'yes' : 'no';")
        << QStringLiteral("no");
    QTest::newRow("prompt: Cancel")
        << QByteArray("document.title = 'got ' + prompt('Hello there', 'x');")
        << QStringLiteral("got null");
}

void TestPageDialogs::dialogsAnsweredAtOnce()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, answered);

    serve("/dialog", "<html><head><title>before</title></head><body><script>"
                     "setTimeout(function () {" +
                         script + "}, 100);</script></body></html>");
    QVERIFY(panelShows(QStringLiteral("Hello there")));
    // The page went on while the panel shows, and nothing is modal: the rest of the window
    // takes the keyboard meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(title(), answered, patience);
    QVERIFY(panel()->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    m_box->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(m_box, QStringLiteral("alice"));
    QCOMPARE(m_box->text(), QStringLiteral("alice"));
    clickPanel(QStringLiteral("pageDialogOk"));
    QVERIFY(panel()->isHidden());
}

void TestPageDialogs::questionAnsweredOkTheNextTime_data()
{
    QTest::addColumn<QString>("ask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("second");

    const QString confirm =
        QStringLiteral("document.title = confirm('Hello there') ? 'yes' : 'no'");
    const QString prompt = QStringLiteral("document.title = 'got ' + prompt('Hello there', 'x')");
    QTest::newRow("confirm, OK") << confirm << QString() << QStringLiteral("pageDialogOk")
                                 << QStringLiteral("yes");
    QTest::newRow("confirm, Cancel")
        << confirm << QString() << QStringLiteral("pageDialogCancel") << QStringLiteral("no");
    QTest::newRow("prompt, typed") << prompt << QStringLiteral("bob")
                                   << QStringLiteral("pageDialogOk") << QStringLiteral("got bob");
    QTest::newRow("prompt, Cancel")
        << prompt << QStringLiteral("bob") << QStringLiteral("pageDialogCancel")
        << QStringLiteral("got null");
}

void TestPageDialogs::questionAnsweredOkTheNextTime()
{
    QFETCH(QString, ask);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, second);

    serve("/ask", "<html><head><title>before</title></head><body>ask</body></html>");
    QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("before"), patience);
    page()->runJavaScript(ask);
    QVERIFY(panelShows(QStringLiteral("Hello there")));
    QTRY_VERIFY_WITH_TIMEOUT(title() == QLatin1String("no") || title() == QLatin1String("got null"),
                             patience);
    // The panel says how to answer otherwise.
    QVERIFY(panel()->findChild<QLabel *>(QStringLiteral("pageDialogNote"))->isVisible());
    if (!typed.isEmpty())
        panel()->findChild<QLineEdit *>(QStringLiteral("pageDialogText"))->setText(typed);
    clickPanel(button);
    QVERIFY(panel()->isHidden());

    // The same question again gets the user's answer, at once; the one after that, Cancel.
    page()->runJavaScript(ask);
    QTRY_COMPARE_WITH_TIMEOUT(title(), second, patience);
    page()->runJavaScript(QStringLiteral("document.title = 'between'"));
    QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("between"), patience);
    page()->runJavaScript(ask);
    QTRY_VERIFY_WITH_TIMEOUT(title() == QLatin1String("no") || title() == QLatin1String("got null"),
                             patience);
}

void TestPageDialogs::otherPagesGoOnWhileADialogShows()
{
    // A second tab's page, on a site of its own.
    auto *holder = new QWidget(m_window);
    m_window->layout()->addWidget(holder);
    auto *other = new WebEngineBrowser(holder);
    other->widget()->resize(620, 200);
    serve("/waiting", "<html><body><script>setTimeout(function () { alert('Waiting'); }, 100);"
                      "</script></body></html>");
    QVERIFY(panelShows(QStringLiteral("Waiting")));

    QVERIFY(showsCalmPage(other, true));
    QVERIFY(panel()->isVisible());
}

void TestPageDialogs::endlessAlertsAreStopped()
{
    QList<PageLoad> ends;
    connect(m_browser, &WebBrowser::pageLoaded, this,
            [&ends](const PageLoad &load) { ends.append(load); });
    serve("/endless", "<html><head><title>endless</title></head><body><script>"
                      "setTimeout(function () { var n = 0;"
                      "  for (;;) { alert('Message ' + n); ++n; document.title = 'n' + n; } },"
                      " 100);</script></body></html>");
    QTRY_VERIFY_WITH_TIMEOUT(!ends.isEmpty() &&
                                 ends.constLast().processEnd == PageLoad::ProcessEnd::ForMessages,
                             patience);
    // Its loop ended with its process: the count stands still and no message shows.
    const QString counted = title();
    QTest::qWait(500);
    QCOMPARE(title(), counted);
    QVERIFY(!panel() || panel()->isHidden());

    // The view takes another page.
    QVERIFY(showsCalmPage(m_browser, false));
}

void TestPageDialogs::repeatedAlertsCanBeSilenced()
{
    // The first one offers no way out yet, as browsers do; the second does.
    serve("/repeated", "<html><head><title>repeated</title></head><body><script>"
                       "var n = 0; setInterval(function () { alert('Message ' + n); ++n;"
                       "  document.title = 'n' + n; }, 200);</script></body></html>");
    QVERIFY(panelShows(QStringLiteral("Message 0")));
    QVERIFY(panel()->findChild<QCheckBox *>(QStringLiteral("pageDialogQuiet"))->isHidden());
    clickPanel(QStringLiteral("pageDialogOk"));
    QVERIFY(panelShows(QStringLiteral("Message")));
    auto *quiet = panel()->findChild<QCheckBox *>(QStringLiteral("pageDialogQuiet"));
    QVERIFY(!quiet->isHidden());
    quiet->setChecked(true);
    clickPanel(QStringLiteral("pageDialogOk"));

    // The page runs on without showing anything, and the window is the user's.
    const QString counted = title();
    QTRY_VERIFY_WITH_TIMEOUT(title() != counted, patience);
    QVERIFY(panel()->isHidden());
    m_box->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(m_box, QStringLiteral("bob"));
    QCOMPARE(m_box->text(), QStringLiteral("bob"));
    // Another site takes over the view.
    QVERIFY(showsCalmPage(m_browser, true));
}

void TestPageDialogs::pageThatAsksBeforeLeavingIsLeft()
{
    // The engine asks the question only of a page the user has worked in.
    serve("/stay", "<html><head><title>stay</title></head><body style=\"height:300px\">"
                   "<script>window.onbeforeunload = function (e) { e.preventDefault();"
                   "  e.returnValue = 'stay'; return 'stay'; };</script></body></html>");
    QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("stay"), patience);
    QWidget *document = m_browser->widget()->focusProxy();
    QVERIFY(document);
    QTest::mouseClick(document, Qt::LeftButton, {}, QPoint(40, 100));
    QTest::qWait(200);

    QVERIFY(showsCalmPage(m_browser, false));
}

void TestPageDialogs::windowClosesWhileADialogShows()
{
    serve("/waiting", "<html><body><script>setTimeout(function () { alert('Waiting'); }, 100);"
                      "</script></body></html>");
    QVERIFY(panelShows(QStringLiteral("Waiting")));
    m_window->close();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isHidden(), patience);
    delete m_window;
    m_window = nullptr;
}

void TestPageDialogs::filesSavedOnlyAfterAClick()
{
    CannedPageServer::Answer file;
    file.body = "a,b\n1,2\n";
    file.headers = {{"Content-Type", "text/csv"},
                    {"Content-Disposition", "attachment; filename=\"list.csv\""}};
    for (int n = 0; n < 30; ++n)
        m_server.setAnswer("/file" + QByteArray::number(n) + ".csv", file);
    m_server.setAnswer("/clicked.csv", file);

    QSignalSpy offered(m_browser, &WebBrowser::downloadRequested);
    connect(m_browser, &WebBrowser::downloadRequested, this,
            [](PageDownload *download) { download->cancel(); });
    // Thirty files at once, no click; then one link, which the user clicks.
    serve("/many", "<html><body style=\"margin:0\"><a id=\"link\" href=\"/clicked.csv\" "
                   "style=\"display:block;height:300px\">list</a><script>"
                   "window.addEventListener('load', function () {"
                   "  for (var n = 0; n < 30; ++n) { var a = document.createElement('a');"
                   "    a.href = '/file' + n + '.csv'; a.download = 'list' + n + '.csv';"
                   "    document.body.appendChild(a); a.click(); } });</script></body></html>");
    QVERIFY(panelShows(QStringLiteral("without a click")));
    QTest::qWait(1000);
    QCOMPARE(offered.size(), 0);

    // A click on the program's own notice is not one in the page: the next file the page
    // saves on its own is refused too.
    clickPanel(QStringLiteral("pageDialogOk"));
    QVERIFY(panel()->isHidden());
    page()->runJavaScript(QStringLiteral("var a = document.createElement('a');"
                                         "a.href = '/file0.csv'; a.download = 'again.csv';"
                                         "document.body.appendChild(a); a.click();"));
    QVERIFY(panelShows(QStringLiteral("without a click")));
    QTest::qWait(500);
    QCOMPARE(offered.size(), 0);
    clickPanel(QStringLiteral("pageDialogOk"));

    QWidget *target = m_browser->widget()->focusProxy();
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(40, 150));
    QTRY_COMPARE_WITH_TIMEOUT(offered.size(), 1, patience);
}

void TestPageDialogs::endedProcessIsReported()
{
    QList<PageLoad> ends;
    connect(m_browser, &WebBrowser::pageLoaded, this,
            [&ends](const PageLoad &load) { ends.append(load); });
    serve("/shown", "<html><head><title>shown</title></head><body>shown</body></html>");
    QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("shown"), patience);
    QTRY_VERIFY_WITH_TIMEOUT(!ends.isEmpty() && !m_browser->busy(), patience);
    const qint64 pid = page()->renderProcessPid();
    QVERIFY(pid > 0);
    ends.clear();
    QCOMPARE(::kill(static_cast<pid_t>(pid), SIGKILL), 0);

    QTRY_VERIFY_WITH_TIMEOUT(!ends.isEmpty(), patience);
    const PageLoad &ended = ends.constLast();
    QCOMPARE(ended.processEnd, PageLoad::ProcessEnd::Killed);
    QVERIFY(!ended.ok);
    QCOMPARE(ended.requestedUrl, m_server.address("/shown"));
    QVERIFY(!m_browser->busy());

    // The page comes again when asked for.
    ends.clear();
    m_browser->navigate(ended.requestedUrl);
    QTRY_VERIFY_WITH_TIMEOUT(!ends.isEmpty() && ends.constLast().ok, patience);
    QCOMPARE(ends.constLast().processEnd, PageLoad::ProcessEnd::None);
}

QTEST_MAIN(TestPageDialogs)
#include "tst_pagedialogs.moc"
