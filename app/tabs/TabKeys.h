#pragma once

#include <QList>
#include <QObject>

class QTabWidget;
class QWidget;

// The keys every tabbed program has: Ctrl+Tab and Ctrl+PgDn go to the next tab,
// Ctrl+Shift+Tab and Ctrl+PgUp to the one before, from anywhere in the window, the user-ID
// box and the pages included. And Ctrl+A in a page selects its text, as in any browser: the
// window's Ctrl+A (Print All) is for everywhere else.
class TabKeys final : public QObject
{
    Q_OBJECT

public:
    // pages: the widgets that show the tabs' pages.
    TabKeys(QTabWidget *tabs, QWidget *window, QList<QWidget *> pages, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int by);
    bool isInPage(const QObject *object) const;

    QTabWidget *m_tabs;
    QList<QWidget *> m_pages;
};
