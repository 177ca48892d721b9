#pragma once

#include <QObject>

class QWebEnginePage;
class QWidget;

// Lets a page save a file only when the user asked for one: a click or a key in its page, or
// an address the program was told to open, allows the one download that follows. What a page
// starts on its own (thirty files in a row, say) is refused. A new page that loads takes the
// permission of the step that brought it.
class DownloadGate final : public QObject
{
    Q_OBJECT

public:
    DownloadGate(QWidget *view, QWebEnginePage *page, QObject *parent = nullptr);

    // The user asked for an address; if it is a file, it may be saved.
    void allowNext();
    // True once per permission, for the download that uses it.
    bool take();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_view;
    bool m_allowed = false;
};
