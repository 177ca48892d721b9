#include "ContactForm.h"

#include "FormEncoding.h"

#include <QCoreApplication>

namespace {

const QLatin1String crLf("\r\n");

QString tr(const char *text)
{
    return QCoreApplication::translate("ContactForm", text);
}

} // namespace

QString buildContactBody(const ContactFields &fields)
{
    QString subject = encodeFormText(fields.subject);
    if (subject.isEmpty())
        subject = QStringLiteral("No Subject");
    return QLatin1String("MfcISAPICommand=HandleContacteBayMember&requested=") +
           encodeFormText(fields.recipient) + QLatin1String("&requestor=") +
           encodeFormText(fields.sender) + QLatin1String("&reqpass=") +
           encodeFormText(fields.password) + QLatin1String("&sendcopy=") +
           (fields.sendCopy ? QLatin1String("YES") : QLatin1String("NO")) +
           QLatin1String("&subject=") + subject + QLatin1String("&message=") +
           encodeFormText(fields.message);
}

ContactOutcome classifyAnswer(const QString &answer)
{
    const QStringView examined = QStringView(answer).left(answerReadLimit);
    if (examined.contains(QLatin1String("Your email has been sent to")))
        return ContactOutcome::Sent;
    if (examined.contains(QLatin1String("2000 characters")))
        return ContactOutcome::TextLength;
    return ContactOutcome::NotSent;
}

QString withCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += crLf;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += crLf;
        } else {
            out += c;
        }
    }
    return out;
}

namespace ContactStatus {

QString connecting()
{
    return tr("Connecting to eBay.  Please wait.") + crLf;
}

QString unableToConnect()
{
    return tr("Unable to Connect.  ") + tr("Are you online?  If so, eBay may be down.") + crLf;
}

QString connected()
{
    return tr("Connected.") + crLf;
}

QString outcome(ContactOutcome outcome, const QString &recipient)
{
    switch (outcome) {
    case ContactOutcome::Sent:
        return tr("Your email has been sent to ") + recipient + crLf;
    case ContactOutcome::TextLength:
        return tr("Error in your message to ") + recipient +
               tr(". Text must be between 1 and 2000 characters.") + crLf;
    case ContactOutcome::NotSent:
        break;
    }
    return tr("Message to ") + recipient + tr(" was not sent sucessfully. Check the User ID.") +
           crLf;
}

QString reason(const QString &errorString)
{
    return errorString.isEmpty() ? QString() : errorString + crLf;
}

QString finished()
{
    return tr("Finished.");
}

} // namespace ContactStatus
