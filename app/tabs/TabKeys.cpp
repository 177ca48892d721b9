#include "TabKeys.h"

#include <algorithm>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTabWidget>

TabKeys::TabKeys(QTabWidget *tabs, QWidget *window, QList<QWidget *> pages, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_pages(std::move(pages))
{
    const struct
    {
        const char *keys;
        int by;
    } moves[] = {{"Ctrl+Tab", 1}, {"Ctrl+PgDown", 1}, {"Ctrl+Shift+Tab", -1}, {"Ctrl+PgUp", -1}};
    // One shortcut for the way back: X sends Ctrl+Shift+Tab as Backtab, which Qt also matches
    // as Shift+Tab; a second shortcut for Backtab made the key ambiguous, and neither ran.
    for (const auto &move : moves) {
        auto *shortcut = new QShortcut(QKeySequence(QString::fromLatin1(move.keys)), window,
                                       nullptr, nullptr, Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, by = move.by] { step(by); });
    }
    // A page's own keys reach it before the window's shortcuts are asked.
    qApp->installEventFilter(this);
}

void TabKeys::step(int by)
{
    const int count = m_tabs->count();
    if (count > 0)
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + by + count) % count);
}

bool TabKeys::isInPage(const QObject *object) const
{
    // The engine's own input items are built without type information: nothing is called on
    // the object, it is only compared with the widgets of the pages.
    for (const QWidget *page : m_pages) {
        if (object == page)
            return true;
        const QList<QWidget *> inside = page->findChildren<QWidget *>();
        if (std::find(inside.cbegin(), inside.cend(), object) != inside.cend())
            return true;
    }
    return false;
}

bool TabKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Taken by the page, Ctrl+A reaches it as a key: it selects the page's text, or the text of
    // the field the user types in, and never prints every tab. The engine is not asked: it
    // turns the override down outside a text field. A key the page did not use comes back to
    // the window as an override too; while the page has the focus, that one is no Print All.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::SelectAll) &&
        (isInPage(watched) || isInPage(QApplication::focusWidget()))) {
        event->accept();
        return true;
    }
    return false;
}
