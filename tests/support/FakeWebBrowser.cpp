#include "FakeWebBrowser.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

FakeWebBrowser::FakeWebBrowser(QWidget *parentWidget)
    : WebBrowser(parentWidget)
    , m_widget(new QWidget(parentWidget))
{
    m_widget->setFocusPolicy(Qt::StrongFocus);
}

QWidget *FakeWebBrowser::widget() const
{
    return m_widget;
}

void FakeWebBrowser::navigate(const QString &address)
{
    calls.append({QStringLiteral("navigate"), address, {}, 0});
    m_requested = address;
    setLocation(address);
    m_busy = true;
}

void FakeWebBrowser::navigatePost(const QString &address, const QByteArray &postData)
{
    calls.append({QStringLiteral("post"), address, postData, 0});
    m_requested = address;
    setLocation(address);
    m_busy = true;
}

void FakeWebBrowser::goBack()
{
    calls.append({QStringLiteral("back"), {}, {}, 0});
}

void FakeWebBrowser::goForward()
{
    calls.append({QStringLiteral("forward"), {}, {}, 0});
}

void FakeWebBrowser::stop()
{
    calls.append({QStringLiteral("stop"), {}, {}, 0});
}

void FakeWebBrowser::refresh()
{
    calls.append({QStringLiteral("refresh"), requestedUrl(), {}, 0});
}

void FakeWebBrowser::print(PrintOption option)
{
    calls.append({QStringLiteral("print"), m_location, {}, option});
    if (m_printerMissing && option == DontPromptUser) {
        Q_EMIT printerMissing();
        Q_EMIT printFinished(false);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT printFinished(true); }, Qt::QueuedConnection);
}

QString FakeWebBrowser::locationUrl() const
{
    return m_location;
}

QString FakeWebBrowser::requestedUrl() const
{
    return m_busy && !m_requested.isEmpty() ? m_requested : m_location;
}

QString FakeWebBrowser::locationName() const
{
    return m_name;
}

QString FakeWebBrowser::pageTitle() const
{
    return m_location.startsWith(QLatin1Char('/')) ? m_pageTitle : m_name;
}

bool FakeWebBrowser::busy() const
{
    return m_busy;
}

void FakeWebBrowser::findText(const QString &text, bool backward)
{
    calls.append(
        {backward ? QStringLiteral("find backward") : QStringLiteral("find"), text, {}, 0});
    if (text.isEmpty() || m_matches == 0) {
        m_activeMatch = 0;
    } else if (text != m_findText || m_activeMatch == 0) {
        m_activeMatch = backward ? m_matches : 1;
    } else {
        m_activeMatch = backward ? (m_activeMatch + m_matches - 2) % m_matches + 1
                                 : m_activeMatch % m_matches + 1;
    }
    m_findText = text;
    // The real page answers later, never inside the call.
    const int active = m_activeMatch;
    const int matches = text.isEmpty() ? 0 : m_matches;
    QMetaObject::invokeMethod(
        this, [this, text, active, matches] { Q_EMIT findTextFinished(text, active, matches); },
        Qt::QueuedConnection);
}

void FakeWebBrowser::copySelection()
{
    calls.append({QStringLiteral("copy"), {}, {}, 0});
}

bool FakeWebBrowser::hasFocus() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == m_widget || m_widget->isAncestorOf(focus));
}

void FakeWebBrowser::readFacts(const QList<PageFact> &facts, QObject *receiver, FactsReader done)
{
    if (!receiver)
        return;
    PageFacts answer;
    for (const PageFact &fact : facts) {
        if (m_facts.has(fact.name))
            answer.insert(fact.name, m_facts.value(fact.name));
    }
    done(answer);
}

void FakeWebBrowser::finishLoad()
{
    PageLoad load;
    load.requestedUrl = m_requested.isEmpty() ? m_location : m_requested;
    load.finalUrl = m_location;
    load.title = m_name;
    load.ok = true;
    finishLoad(load);
}

void FakeWebBrowser::finishLoad(const PageLoad &load)
{
    m_busy = false;
    m_location = load.finalUrl;
    m_name = load.title;
    Q_EMIT navigationCompleted(m_location);
    Q_EMIT documentCompleted(m_location);
    Q_EMIT pageLoaded(load);
}

void FakeWebBrowser::setLocation(const QString &address, const QString &name)
{
    m_location = address;
    // Local pages are named by their file, like the real browser does.
    if (name.isEmpty() && address.startsWith(QLatin1Char('/')))
        m_name = QFileInfo(address).fileName();
    else
        m_name = name;
}

QStringList FakeWebBrowser::navigations() const
{
    QStringList addresses;
    for (const Call &call : calls) {
        if (call.operation == QLatin1String("navigate") || call.operation == QLatin1String("post"))
            addresses.append(call.address);
    }
    return addresses;
}
