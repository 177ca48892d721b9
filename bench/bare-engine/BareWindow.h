#pragma once

#include <functional>
#include <QList>
#include <QStringList>
#include <QTabWidget>

class QWebEngineProfile;
class QWebEngineView;

// The engine's floor: plain web views in tabs, default profile and settings, nothing else.
class BareWindow final : public QTabWidget
{
    Q_OBJECT

public:
    // Without a profile the views use the engine's default one.
    explicit BareWindow(int viewCount, QWebEngineProfile *profile = nullptr,
                        QWidget *parent = nullptr);

    // Loads address i in view i (addresses repeat when there are more views) and calls done
    // once every view that got one has finished loading.
    void loadAll(const QStringList &addresses, const std::function<void()> &done);
    // Keys then always reach the window's own line edit, whatever a page does with focus.
    void keepFocusOut();

private:
    void onLoadFinished();

    QList<QWebEngineView *> m_views;
    int m_pending = 0;
    double m_roundStart = 0;
    std::function<void()> m_done;
};
