#include "AppHarness.h"

#include "BenchReport.h"
#include "EngineTimeline.h"
#include "MainWindow.h"
#include "WebBrowser.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace {
// The four lookup tabs come first in tab order.
constexpr int LookupTabs = FeedbackLeftTab + 1;

void quitApp()
{
    QCoreApplication::quit();
}
} // namespace

AppHarness::AppHarness(MainWindow *window, const QStringList &userIds, bool hold, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_userIds(userIds)
    , m_hold(hold)
{
    // The window has asked for its welcome pages already; they arrive through the event loop.
    for (int tab = 0; tab < TabCount; ++tab) {
        WebBrowser *browser = m_window->tabs().browser(tab);
        connect(browser, &WebBrowser::documentCompleted, this,
                [this, tab](const QString &address) { onDocumentCompleted(tab, address); });
    }
}

void AppHarness::onDocumentCompleted(int tab, const QString &address)
{
    if (m_welcomed.size() < TabCount) {
        // What the user sees first: the welcome page of the tab in front.
        const int front = m_window->tabs().currentIndex();
        if (tab == front && !m_welcomed.contains(front))
            BenchReport::figure(QStringLiteral("front_startup_ms"), BenchReport::msSinceLaunch());
        m_welcomed.insert(tab);
        if (m_welcomed.size() == TabCount) {
            BenchReport::figure(QStringLiteral("startup_ms"), BenchReport::msSinceLaunch());
            waitForQuiet();
        }
        return;
    }
    if (m_currentUserId.isEmpty() || tab >= LookupTabs)
        return;
    const QString wanted = QStringLiteral("userid=") + m_currentUserId;
    if (!QUrl::fromPercentEncoding(address.toUtf8()).contains(wanted))
        return;
    m_lookedUp.insert(tab);
    if (m_timeline)
        m_timeline->mark(QStringLiteral("done %1").arg(tab));
    BenchReport::line(QStringLiteral("tab_done"),
                      QStringLiteral("%1:%2").arg(tab).arg(BenchReport::nowMs() - m_lookupStart));
    if (tab == m_frontTab)
        BenchReport::figure(QStringLiteral("front_ms"), BenchReport::nowMs() - m_lookupStart);
    if (m_lookedUp.size() == LookupTabs) {
        BenchReport::figure(QStringLiteral("lookup_ms"), BenchReport::nowMs() - m_lookupStart);
        m_currentUserId.clear();
        waitForQuiet();
    }
}

void AppHarness::waitForQuiet()
{
    // The home tab and the version check of a lookup finish after the four pages; the next
    // lookup starts on an idle window.
    const TabList &tabs = m_window->tabs();
    for (int tab = 0; tab < TabCount; ++tab) {
        if (tabs.browser(tab)->busy()) {
            QTimer::singleShot(20, this, &AppHarness::waitForQuiet);
            return;
        }
    }
    QTimer::singleShot(200, this, &AppHarness::nextLookup);
}

void AppHarness::nextLookup()
{
    if (m_userIds.isEmpty()) {
        finish();
        return;
    }
    m_currentUserId = m_userIds.takeFirst();
    m_lookedUp.clear();
    QComboBox *box = m_window->topBand().userIdBox;
    m_frontTab = m_window->tabs().currentIndex();
    box->setFocus();
    box->setEditText(m_currentUserId);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    m_lookupStart = BenchReport::nowMs();
    // On the machine's monotonic clock, so a server's log can be set against it.
    BenchReport::line(QStringLiteral("lookup_at_ms"), QString::number(m_lookupStart, 'f', 3));
    if (m_timeline)
        m_timeline->mark(QStringLiteral("lookup ") + m_currentUserId);
    QCoreApplication::sendEvent(box, &press);
    if (m_timeline)
        m_timeline->watchPages();
}

void AppHarness::finish()
{
    if (!m_hold) {
        QCoreApplication::quit();
        return;
    }
    BenchReport::line(QStringLiteral("ready"), QString::number(QCoreApplication::applicationPid()));
    BenchReport::whenStdinCloses(this, quitApp);
}
