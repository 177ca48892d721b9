#include "DownloadGate.h"

#include <QApplication>
#include <QEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWidget>

DownloadGate::DownloadGate(QWidget *view, QWebEnginePage *page, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    // The page's own input widget comes and goes with its renderer: input is watched where it
    // arrives.
    qApp->installEventFilter(this);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            m_allowed = false;
    });
}

void DownloadGate::allowNext()
{
    m_allowed = true;
}

bool DownloadGate::take()
{
    const bool allowed = m_allowed;
    m_allowed = false;
    return allowed;
}

bool DownloadGate::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress)
        return false;
    // Only input that reaches the page's document counts: the engine's input widget, which the
    // view hands its focus to. The program's own panels over the page are children of the view
    // too, and a click on them, or one they pass on to the view, is not the page's. The
    // engine's widget is built without type information: nothing is called on the object, it
    // is only compared.
    const QWidget *document = m_view->focusProxy();
    if (document && watched == document)
        m_allowed = true;
    return false;
}
