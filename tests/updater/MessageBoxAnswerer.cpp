/*
 * Each box announced by the shown signal is recorded first and then given an answer: the next
 * scripted button, or else a fallback the box offers. The click is queued, because onShown runs
 * before the box's own event loop can take it.
 */
#include "MessageBoxAnswerer.h"

#include "MessageBoxes.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

MessageBoxAnswerer::MessageBoxAnswerer(MessageBoxes *boxes, QObject *parent)
    : QObject(parent)
{
    connect(boxes, &MessageBoxes::shown, this, &MessageBoxAnswerer::onShown);
}

QStringList MessageBoxAnswerer::titles() const
{
    QStringList titles;
    for (const Seen &box : m_seen)
        titles.append(box.title);
    return titles;
}

void MessageBoxAnswerer::onShown(QMessageBox *box)
{
    m_seen.append({box->icon(), box->windowTitle(), box->text(), box->standardButtons()});
    QMessageBox::StandardButton choice = QMessageBox::NoButton;
    if (!m_answers.isEmpty()) {
        choice = m_answers.takeFirst();
    } else {
        // The first of these that the box offers wins: a Yes/No box gets No, one with OK and
        // Cancel gets OK.
        for (const auto fallback : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::No}) {
            if (box->standardButtons() & fallback) {
                choice = fallback;
                break;
            }
        }
    }
    // Clicked once the box runs its own loop.
    const QPointer<QMessageBox> target(box);
    // The box may be deleted before the timer fires; the QPointer then reads as null.
    QTimer::singleShot(0, this, [target, choice] {
        if (!target)
            return;
        QAbstractButton *button = target->button(choice);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            target->done(QMessageBox::NoButton); // a test scripted a button the box lacks
    });
}
