#include "CannedPageServer.h"
#include "PageDownload.h"
#include "WebEngineBrowser.h"

#include <functional>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

// A hostile page in the real engine: its dialogs show inside its own view and leave the window
// free, the user can silence them, a window closes even while one waits, and files it tries to
// save on its own are refused.
class TestPageDialogs final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dialogsWaitInTheirView_data();
    void dialogsWaitInTheirView();
    void endlessAlertsCanBeSilenced();
    void windowClosesWhileADialogWaits();
    void filesSavedOnlyAfterAClick();

private:
    QWidget *panel() const;
    bool panelShows(const QString &text) const;
    // The page waits in its dialog on the stack below the test: the answer has to come from
    // the event loop the dialog runs, as the user's does.
    void whenPanelShows(const QString &text, const std::function<void()> &act);
    // Loads the page at path of the canned server, with that body.
    void serve(const QByteArray &path, const QByteArray &html);
    QString title() const;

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

void TestPageDialogs::whenPanelShows(const QString &text, const std::function<void()> &act)
{
    auto *poll = new QTimer(m_window);
    connect(poll, &QTimer::timeout, poll, [this, poll, text, act] {
        QWidget *p = panel();
        auto *message = p ? p->findChild<QLabel *>(QStringLiteral("pageDialogMessage")) : nullptr;
        if (!p || !p->isVisible() || !message || !message->text().contains(text))
            return;
        poll->deleteLater();
        poll->stop();
        act();
    });
    poll->start(20);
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
    return qobject_cast<QWebEngineView *>(m_browser->widget())->title();
}

void TestPageDialogs::dialogsWaitInTheirView_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("alert") << QByteArray("alert('Hello there'); document.title = 'after';") << true
                           << QString() << QStringLiteral("after");
    QTest::newRow("confirm, OK") << QByteArray(
                                        "document.title = confirm('Hello there') ? 'yes' : 'no';")
                                 << true << QString() << QStringLiteral("yes");
    QTest::newRow("confirm, Cancel")
        << QByteArray("document.title = confirm('Hello there') ? 'yes' : 'no';") << false
        << QString() << QStringLiteral("no");
    QTest::newRow("prompt, typed")
        << QByteArray("document.title = 'got ' + prompt('Hello there', 'x');") << true
        << QStringLiteral("bob") << QStringLiteral("got bob");
    QTest::newRow("prompt, Cancel")
        << QByteArray("document.title = 'got ' + prompt('Hello there', 'x');") << false
        << QStringLiteral("bob") << QStringLiteral("got null");
}

void TestPageDialogs::dialogsWaitInTheirView()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    bool modal = true;
    QString keptTyping;
    QString titleMeanwhile;
    whenPanelShows(QStringLiteral("Hello there"), [&] {
        // Nothing modal: the rest of the window takes the keyboard meanwhile.
        modal = QApplication::activeModalWidget() != nullptr;
        m_box->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(m_box, QStringLiteral("alice"));
        keptTyping = m_box->text();
        titleMeanwhile = title();
        if (!typed.isEmpty())
            panel()->findChild<QLineEdit *>(QStringLiteral("pageDialogText"))->setText(typed);
        panel()
            ->findChild<QPushButton *>(accept ? QStringLiteral("pageDialogOk")
                                              : QStringLiteral("pageDialogCancel"))
            ->click();
    });
    serve("/dialog", "<html><head><title>before</title></head><body><script>"
                     "setTimeout(function () {" +
                         script + "}, 100);</script></body></html>");
    QTRY_COMPARE_WITH_TIMEOUT(title(), expected, patience);
    QVERIFY(!modal);
    QCOMPARE(keptTyping, QStringLiteral("alice"));
    QCOMPARE(titleMeanwhile, QStringLiteral("before"));
    QVERIFY(panel()->isHidden());
}

void TestPageDialogs::endlessAlertsCanBeSilenced()
{
    // The first one offers no way out yet, as browsers do; the second does.
    bool offeredAtFirst = true;
    bool offeredThen = false;
    whenPanelShows(QStringLiteral("Message 0"), [&] {
        offeredAtFirst =
            !panel()->findChild<QCheckBox *>(QStringLiteral("pageDialogQuiet"))->isHidden();
        panel()->findChild<QPushButton *>(QStringLiteral("pageDialogOk"))->click();
        whenPanelShows(QStringLiteral("Message 1"), [&] {
            auto *quiet = panel()->findChild<QCheckBox *>(QStringLiteral("pageDialogQuiet"));
            offeredThen = !quiet->isHidden();
            quiet->setChecked(true);
            panel()->findChild<QPushButton *>(QStringLiteral("pageDialogOk"))->click();
        });
    });
    serve("/endless", "<html><head><title>endless</title></head><body><script>"
                      "setTimeout(function () { var n = 0;"
                      "  for (;;) { alert('Message ' + n); ++n; document.title = 'n' + n; } },"
                      " 100);</script></body></html>");
    QTRY_VERIFY_WITH_TIMEOUT(offeredThen, patience);
    QVERIFY(!offeredAtFirst);

    // The page runs on without showing anything, and the window is the user's.
    QTest::qWait(500);
    QVERIFY(panel()->isHidden());
    m_box->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(m_box, QStringLiteral("bob"));
    QCOMPARE(m_box->text(), QStringLiteral("bob"));
    // Another site takes over the view.
    CannedPageServer::Answer calm;
    calm.body = "<html><head><title>calm</title></head><body>calm</body></html>";
    m_server.setAnswer("/calm", calm);
    m_browser->navigate(
        m_server.address("/calm").replace(QLatin1String("127.0.0.1"), QLatin1String("localhost")));
    QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("calm"), patience);
}

void TestPageDialogs::windowClosesWhileADialogWaits()
{
    // As File > Exit does: the dialog ends unanswered first, then the window closes.
    whenPanelShows(QStringLiteral("Waiting"), [this] { m_window->close(); });
    serve("/waiting", "<html><body><script>setTimeout(function () { alert('Waiting'); }, 100);"
                      "</script></body></html>");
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

    QWidget *target = m_browser->widget()->focusProxy();
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(40, 150));
    QTRY_COMPARE_WITH_TIMEOUT(offered.size(), 1, patience);
}

QTEST_MAIN(TestPageDialogs)
#include "tst_pagedialogs.moc"
