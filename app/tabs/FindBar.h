#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QLineEdit;
class QToolButton;
class WebBrowser;

// Find on one tab's page, as browsers offer it: search as you type, next and previous
// (Enter, Shift+Enter, F3, Shift+F3), a match count, a visible not-found state; Escape
// closes the bar and hands the focus back to the page. It floats over the page's top right.
class FindBar final : public QFrame
{
    Q_OBJECT

public:
    FindBar(WebBrowser *browser, QWidget *parent);

    // Shows the bar with its text selected, ready for typing.
    void open();
    void close();
    void findNext();
    void findPrevious();

    QLineEdit *searchField() const { return m_text; }
    QString matchText() const;
    bool notFound() const { return m_notFound; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search(bool backward);
    void onFindTextFinished(const QString &text, int activeMatch, int numberOfMatches);
    void showResult(const QString &result, bool notFound);
    void place();

    QPointer<WebBrowser> m_browser;
    // The page widget, kept apart: it may still send events while its browser goes away.
    QPointer<QWidget> m_page;
    QLineEdit *m_text;
    QLabel *m_matches;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_close;
    bool m_notFound = false;
};
