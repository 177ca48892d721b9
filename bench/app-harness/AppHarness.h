#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>

class EngineTimeline;
class MainWindow;

// Drives a main window made exactly as the program makes it, from outside: reports when the
// five welcome pages are in, then presses Enter in the user-ID box for each user ID and
// reports when the page of the tab in front and when all four lookup pages are in.
class AppHarness final : public QObject
{
    Q_OBJECT

public:
    AppHarness(MainWindow *window, const QStringList &userIds, bool hold,
               QObject *parent = nullptr);

    // Marks each lookup and each tab's page done on it.
    void setTimeline(EngineTimeline *timeline) { m_timeline = timeline; }

private:
    void onDocumentCompleted(int tab, const QString &address);
    void nextLookup();
    void waitForQuiet();
    void finish();

    MainWindow *m_window;
    QStringList m_userIds;
    bool m_hold;
    QSet<int> m_welcomed;
    QSet<int> m_lookedUp;
    QString m_currentUserId;
    // The tab in front when Enter was pressed; its page is the one the user waits for.
    int m_frontTab = 0;
    double m_lookupStart = 0;
    EngineTimeline *m_timeline = nullptr;
};
