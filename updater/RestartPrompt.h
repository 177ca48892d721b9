#pragma once

#include <QWidget>

class QCloseEvent;
class QLabel;
class QPushButton;

// "Update Successful": offers to start the updated program.
class RestartPrompt final : public QWidget
{
    Q_OBJECT

public:
    explicit RestartPrompt(QWidget *parent = nullptr);

Q_SIGNALS:
    void restartRequested();
    // Not Right Now, or the window was closed.
    void declined();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onAnswer(bool restart);

    QLabel *m_titleLabel = nullptr;
    QLabel *m_updatedLabel = nullptr;
    QLabel *m_questionLabel = nullptr;
    QPushButton *m_yesButton = nullptr;
    QPushButton *m_noButton = nullptr;
    bool m_answered = false;
};
