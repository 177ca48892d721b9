#include "PageClicks.h"

#include "EventLoopWait.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

void clickFirstLink(QWebEngineView *view)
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
    E2E_TRY_VERIFY_WITH_TIMEOUT(found, 10000);
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(target, Qt::LeftButton, {}, centre);
}

bool clickFirstLinkUntil(QWebEngineView *view, const std::function<bool()> &happened)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        clickFirstLink(view);
        if (waitInEventLoop(happened, 3000))
            return true;
    }
    return false;
}

bool followFirstLink(QWebEngineView *view)
{
    const QUrl before = view->url();
    return clickFirstLinkUntil(view, [&] { return view->url() != before; });
}
