#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A page's message, question or request for a line of text, shown across the top of its own
// view rather than in a window of its own: the rest of the program stays within reach. The
// page was answered already; a question's note tells how to give it another answer.
class PageDialogPanel final : public QFrame
{
    Q_OBJECT

public:
    enum class Kind
    {
        Message,     // OK
        Question,    // OK and Cancel
        TextRequest, // a line of text, OK and Cancel
    };

    // Lies over view, whose size it follows.
    explicit PageDialogPanel(QWidget *view);

    // Shows the dialog; offerQuiet adds the choice to let the page show no more of them.
    void ask(Kind kind, const QString &heading, const QString &message, const QString &text,
             bool offerQuiet);
    QString text() const;
    bool quietChosen() const;

Q_SIGNALS:
    void answered(bool accepted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitToView();

    QWidget *m_view;
    QLabel *m_heading;
    QLabel *m_message;
    QLabel *m_note;
    QLineEdit *m_text;
    QCheckBox *m_quiet;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
