#pragma once

#include <functional>
#include <QObject>
#include <QTimer>

class QWidget;

// Answers the next modal window through its widgets, from inside the event loop that the
// window's exec() runs.
class ModalAnswerer final : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(QWidget *modal)>;

    explicit ModalAnswerer(Answer answer);

    // Starts watching for a modal window other than the one that is modal now.
    void arm();
    bool answered() const { return m_answered; }

    // Clicks the button of the modal window that has this object name or text.
    static void clickButton(QWidget *modal, const QString &nameOrText);

private:
    void poll();

    QTimer m_timer;
    Answer m_answer;
    QWidget *m_before = nullptr;
    bool m_answered = false;
};
