#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>

class MessageBoxes;

// Answers the updater's message boxes by clicking their buttons, in the order scripted, and
// remembers what each box said.
class MessageBoxAnswerer final : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    explicit MessageBoxAnswerer(MessageBoxes *boxes, QObject *parent = nullptr);

    // Answers for the next boxes; once used up, each box gets OK, Cancel or No.
    void answer(const QList<QMessageBox::StandardButton> &answers) { m_answers = answers; }
    const QList<Seen> &seen() const { return m_seen; }
    QStringList titles() const;

private:
    void onShown(QMessageBox *box);

    QList<QMessageBox::StandardButton> m_answers;
    QList<Seen> m_seen;
};
