#pragma once

#include <array>
#include <QFrame>
#include <QStringList>
#include <QStyle>

class QLabel;
class QPushButton;

// A message bar above a tab's browser: an icon, one sentence and at most three actions. It never
// takes the keyboard focus itself; its buttons are Tab stops.
class HintBar final : public QFrame
{
    Q_OBJECT

public:
    explicit HintBar(QWidget *parent = nullptr);

    static constexpr int MaxActions = 3;

    // One button per action text, in that order; no texts, no button.
    void showHint(QStyle::StandardPixmap icon, const QString &text, const QStringList &actions);
    void hideHint();

    QString text() const;
    QPushButton *actionButton(int index = 0) const;

Q_SIGNALS:
    // The button of that action, counted from 0, was pressed.
    void actionTriggered(int index);
    // Shown (also with a new text) or hidden; the browser below makes room.
    void shownChanged(bool shown);

private:
    QLabel *m_icon;
    QLabel *m_text;
    std::array<QPushButton *, MaxActions> m_buttons{};
};
