#include "DownloadGate.h"

#include <algorithm>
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
    // arrives, for any widget inside the view.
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
    // The engine's own input items are built without type information: nothing is called on
    // the object, it is only compared with the view's widgets.
    if (watched == m_view) {
        m_allowed = true;
        return false;
    }
    const QList<QWidget *> inside = m_view->findChildren<QWidget *>();
    if (std::find(inside.cbegin(), inside.cend(), watched) != inside.cend())
        m_allowed = true;
    return false;
}
