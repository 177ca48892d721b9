#pragma once

#include <QList>
#include <QString>

// The fields of the mail window that take part in its cyclic tab order, in designed order.
enum class MailField
{
    From,
    Password,
    To,
    Subject,
    Message,
    SavePassword,
    CCSender,
    Send,
    StayOnTop,
};

// The tab order for a window opened with these texts: the designed one while the sender is
// empty, otherwise rotated to start at the first empty of password and recipient, or at the
// subject when both hold text. The first field is the one that takes the focus.
QList<MailField> mailFocusOrder(const QString &from, const QString &password, const QString &to);
