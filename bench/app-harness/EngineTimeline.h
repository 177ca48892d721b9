#pragma once

#include <QObject>
#include <QSet>

class MainWindow;
class QWebEnginePage;

// For traces: tells, as "BENCH trace=MS|WHAT" lines (milliseconds since launch), when each
// tab's engine page starts and ends a load and when it gets a renderer process of its own,
// and the same for the hidden page of the new-install count once it exists.
class EngineTimeline final : public QObject
{
    Q_OBJECT

public:
    explicit EngineTimeline(MainWindow *window, QObject *parent = nullptr);

    // Watches the pages made since: the new-install page is made by the first lookup.
    void watchPages();
    void mark(const QString &what);

private:
    void watch(QWebEnginePage *page, const QString &name);

    MainWindow *m_window;
    QSet<QWebEnginePage *> m_watched;
};
