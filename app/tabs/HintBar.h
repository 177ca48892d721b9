#pragma once

#include <QFrame>
#include <QStyle>

class QLabel;
class QPushButton;

// A message bar above a tab's browser: an icon, one sentence and at most one action. It never
// takes the keyboard focus itself; its button is a Tab stop.
class HintBar final : public QFrame
{
    Q_OBJECT

public:
    explicit HintBar(QWidget *parent = nullptr);

    // An empty actionText shows no button.
    void showHint(QStyle::StandardPixmap icon, const QString &text, const QString &actionText);
    void hideHint();

    QString text() const;
    QPushButton *actionButton() const { return m_button; }

Q_SIGNALS:
    void actionTriggered();
    // Shown (also with a new text) or hidden; the browser below makes room.
    void shownChanged(bool shown);

private:
    QLabel *m_icon;
    QLabel *m_text;
    QPushButton *m_button;
};
