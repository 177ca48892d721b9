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

    QLabel *lblLookwellPro = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblRestartNow = nullptr;
    QPushButton *cmdYes = nullptr;
    QPushButton *cmdNo = nullptr;
    bool m_answered = false;
};
