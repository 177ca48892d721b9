#include "FakeWebBrowser.h"

#include <QFileInfo>
#include <QWidget>

FakeWebBrowser::FakeWebBrowser(QWidget *parentWidget)
    : WebBrowser(parentWidget)
    , m_widget(new QWidget(parentWidget))
{
}

QWidget *FakeWebBrowser::widget() const
{
    return m_widget;
}

void FakeWebBrowser::navigate(const QString &address)
{
    calls.append({QStringLiteral("navigate"), address, {}, 0});
    setLocation(address);
    m_busy = true;
}

void FakeWebBrowser::navigatePost(const QString &address, const QByteArray &postData)
{
    calls.append({QStringLiteral("post"), address, postData, 0});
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
    calls.append({QStringLiteral("refresh"), m_location, {}, 0});
}

void FakeWebBrowser::print(PrintOption option)
{
    calls.append({QStringLiteral("print"), m_location, {}, option});
}

QString FakeWebBrowser::locationURL() const
{
    return m_location;
}

QString FakeWebBrowser::locationName() const
{
    return m_name;
}

bool FakeWebBrowser::busy() const
{
    return m_busy;
}

void FakeWebBrowser::finishLoad()
{
    m_busy = false;
    Q_EMIT navigateComplete(m_location);
    Q_EMIT documentComplete(m_location);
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
