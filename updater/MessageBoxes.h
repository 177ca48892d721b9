#pragma once

#include <QMessageBox>
#include <QObject>

// Every message box of the updater goes through here, so that tests can see and answer it
// through its own buttons.
class MessageBoxes final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Shows a modal box and returns the button chosen (Cancel/No/OK-like when it is closed).
    QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                     const QString &text, QMessageBox::StandardButtons buttons);

Q_SIGNALS:
    // The box is about to run; it lives until its answer is given.
    void shown(QMessageBox *box);
};
