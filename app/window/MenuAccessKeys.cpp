/*
 * Qt sends a Shortcut event to the widget whose caption holds the pressed letter. The constructor
 * records the menu titles' keys and puts this filter on the window's controls, so eventFilter sees
 * that event first and opens the menu instead.
 */
#include "MenuAccessKeys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QWidget>

MenuAccessKeys::MenuAccessKeys(QMenuBar *menuBar, QWidget *window, QObject *parent)
    : QObject(parent)
    , m_menuBar(menuBar)
{
    for (QAction *title : menuBar->actions()) {
        // A title such as "&File" yields Alt+F; one without a marked letter yields an empty key
        // and is left out.
        const QKeySequence key = QKeySequence::mnemonic(title->text());
        if (title->menu() && !key.isEmpty())
            m_titleKeys.append({key, title});
    }
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control != menuBar && !menuBar->isAncestorOf(control))
            control->installEventFilter(this);
    }
}

bool MenuAccessKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Once the menu bar is gone, the stored titles are no longer touched.
    if (event->type() != QEvent::Shortcut || !m_menuBar)
        return QObject::eventFilter(watched, event);
    const QKeySequence key = static_cast<QShortcutEvent *>(event)->key();
    for (const TitleKey &title : std::as_const(m_titleKeys)) {
        if (title.key != key)
            continue;
        if (title.menu->isEnabled() && title.menu->isVisible()) {
            m_menuBar->setActiveAction(title.menu);
            // As the menu bar's own key does: the first item is ready for Enter.
            QMenu *menu = title.menu->menu();
            for (QAction *item : menu->actions()) {
                if (item->isEnabled() && item->isVisible() && !item->isSeparator()) {
                    menu->setActiveAction(item);
                    break;
                }
            }
        }
        // The key is consumed even when its menu is disabled or hidden, so the control does not
        // react either.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
