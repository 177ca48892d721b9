#include "ContactRequest.h"

#include "ContactForm.h"
#include "Hosts.h"
#include "StatusBox.h"
#include "Transfer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int CheckTimeoutSeconds = 8;
// The form post must end some time: a server that stops answering for this long counts as
// a failed send, so the window never waits without end.
constexpr int SendTimeoutSeconds = 60;

} // namespace

ContactRequest::ContactRequest(const MailControls &controls,
                               const std::function<Transfer *(QObject *parent)> &createTransfer,
                               QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , intCheckOnline(createTransfer(this))
    , Inet1(createTransfer(this))
{
    intCheckOnline->setObjectName(QStringLiteral("intCheckOnline"));
    Inet1->setObjectName(QStringLiteral("Inet1"));
    connect(intCheckOnline, &Transfer::StateChanged, this, &ContactRequest::OnCheckStateChanged);
    connect(Inet1, &Transfer::StateChanged, this, &ContactRequest::OnSendStateChanged);
}

void ContactRequest::CheckOnline()
{
    m_checking = true;
    StatusBox::setText(m_controls.txtStatus, ContactStatus::connecting());
    intCheckOnline->setRequestTimeout(CheckTimeoutSeconds);
    intCheckOnline->Execute(Hosts::text(Hosts::contactCheckPage));
}

void ContactRequest::OnCheckStateChanged(int state)
{
    if (!m_checking)
        return;
    if (state == Transfer::Error) {
        m_checking = false;
        StatusBox::append(m_controls.txtStatus, ContactStatus::unableToConnect());
        m_controls.cmdSend->setEnabled(true);
        Q_EMIT attemptFinished();
    } else if (state == Transfer::ResponseReceived) {
        // One click sends at most one message; the check page itself is of no interest.
        m_checking = false;
        intCheckOnline->Cancel();
        ClickSend();
    }
}

void ContactRequest::ClickSend()
{
    StatusBox::setText(m_controls.txtStatus, ContactStatus::connecting());
    Send();
}

void ContactRequest::Send()
{
    StatusBox::append(m_controls.txtStatus, ContactStatus::connected());

    ContactFields fields;
    fields.recipient = m_controls.txtTo->text();
    fields.sender = m_controls.txtFrom->text();
    fields.password = m_controls.txtPassword->text();
    fields.subject = m_controls.txtSubject->text();
    fields.message = WithCrLf(m_controls.txtMessage->toPlainText());
    fields.sendCopy = m_controls.chkCCSender->checkState() == Qt::Checked;
    m_recipient = fields.recipient;

    m_sending = true;
    Inet1->setRequestTimeout(SendTimeoutSeconds);
    Inet1->Execute(Hosts::text(Hosts::contactForm), QStringLiteral("POST"),
                   BuildContactBody(fields).toLatin1(), QString());
}

void ContactRequest::OnSendStateChanged(int state)
{
    if (!m_sending)
        return;
    if (state == Transfer::ResponseCompleted)
        FinishSend(true);
    else if (state == Transfer::Error)
        FinishSend(false);
}

void ContactRequest::FinishSend(bool answered)
{
    m_sending = false;
    // A request that broke off counts as an empty page: the message was not sent.
    sLastPage =
        answered ? QString::fromUtf8(Inet1->GetChunk(AnswerLimit, Transfer::TextChunk)) : QString();
    Inet1->Cancel();

    StatusBox::append(m_controls.txtStatus,
                      ContactStatus::outcome(ClassifyAnswer(sLastPage), m_recipient));
    StatusBox::append(m_controls.txtStatus, ContactStatus::finished());
    StatusBox::moveCaretToEnd(m_controls.txtStatus);
    m_controls.cmdSend->setEnabled(true);
    Q_EMIT attemptFinished();
}
