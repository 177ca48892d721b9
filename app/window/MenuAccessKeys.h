#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenuBar;
class QWidget;

// Keeps Alt with a menu title's letter for that menu. A control of the window whose caption
// marks the same letter would otherwise take every second press of the key.
class MenuAccessKeys final : public QObject
{
    Q_OBJECT

public:
    // Watches the controls that exist in window now; call it once the window is built.
    MenuAccessKeys(QMenuBar *menuBar, QWidget *window, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TitleKey
    {
        QKeySequence key;
        QAction *menu;
    };

    QPointer<QMenuBar> m_menuBar;
    QList<TitleKey> m_titleKeys;
};
