#include "MailFocusOrder.h"

QList<MailField> mailFocusOrder(const QString &from, const QString &password, const QString &to)
{
    const QList<MailField> designed = {
        MailField::From,     MailField::Password, MailField::To,
        MailField::Subject,  MailField::Message,  MailField::SavePassword,
        MailField::CCSender, MailField::Send,     MailField::StayOnTop,
    };
    if (from.isEmpty())
        return designed;

    MailField first = MailField::Subject;
    if (password.isEmpty())
        first = MailField::Password;
    else if (to.isEmpty())
        first = MailField::To;

    const qsizetype start = designed.indexOf(first);
    return designed.mid(start) + designed.first(start);
}
