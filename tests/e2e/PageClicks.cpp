#include "PageClicks.h"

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
    QTRY_VERIFY_WITH_TIMEOUT(found, 10000);
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(target, Qt::LeftButton, {}, centre);
}
