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
constexpr int CheckDeadlineSeconds = 20;
// The form post must end some time: a server that stops answering for this long, or trickles
// its answer past the deadline, counts as a failed send, so the window never waits without end.
constexpr int SendTimeoutSeconds = 60;
constexpr int SendDeadlineSeconds = 120;
// Both answers are small pages; a longer one is not the marketplace's and is not kept.
constexpr qint64 AnswerLimitBytes = 1024 * 1024;

} // namespace

ContactRequest::ContactRequest(const MailControls &controls,
                               const std::function<Transfer *(QObject *parent)> &createTransfer,
                               QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_checkRequest(createTransfer(this))
    , m_sendRequest(createTransfer(this))
{
    m_checkRequest->setObjectName(QStringLiteral("intCheckOnline"));
    m_sendRequest->setObjectName(QStringLiteral("Inet1"));
    m_checkRequest->setRequestDeadline(CheckDeadlineSeconds);
    m_checkRequest->setAnswerLimit(AnswerLimitBytes);
    m_sendRequest->setRequestDeadline(SendDeadlineSeconds);
    m_sendRequest->setAnswerLimit(AnswerLimitBytes);
    connect(m_checkRequest, &Transfer::stateChanged, this, &ContactRequest::onCheckStateChanged);
    connect(m_sendRequest, &Transfer::stateChanged, this, &ContactRequest::onSendStateChanged);
}

void ContactRequest::checkOnline()
{
    m_checking = true;
    StatusBox::setText(m_controls.statusBox, ContactStatus::connecting());
    m_checkRequest->setRequestTimeout(CheckTimeoutSeconds);
    m_checkRequest->execute(Hosts::text(Hosts::contactCheckPage));
}

void ContactRequest::onCheckStateChanged(int state)
{
    if (!m_checking)
        return;
    if (state == Transfer::Error) {
        m_checking = false;
        StatusBox::append(m_controls.statusBox, ContactStatus::unableToConnect());
        StatusBox::append(m_controls.statusBox,
                          ContactStatus::reason(m_checkRequest->errorString()));
        m_controls.sendButton->setEnabled(true);
        Q_EMIT attemptFinished();
    } else if (state == Transfer::ResponseReceived) {
        // One click sends at most one message; the check page itself is of no interest.
        m_checking = false;
        m_checkRequest->cancel();
        sendAfterCheck();
    }
}

void ContactRequest::sendAfterCheck()
{
    StatusBox::setText(m_controls.statusBox, ContactStatus::connecting());
    send();
}

void ContactRequest::send()
{
    StatusBox::append(m_controls.statusBox, ContactStatus::connected());

    ContactFields fields;
    fields.recipient = m_controls.toEdit->text();
    fields.sender = m_controls.fromEdit->text();
    fields.password = m_controls.passwordEdit->text();
    fields.subject = m_controls.subjectEdit->text();
    fields.message = withCrLf(m_controls.messageEdit->toPlainText());
    fields.sendCopy = m_controls.copyToSenderBox->checkState() == Qt::Checked;
    m_recipient = fields.recipient;

    m_sending = true;
    m_sendRequest->setRequestTimeout(SendTimeoutSeconds);
    m_sendRequest->execute(Hosts::text(Hosts::contactForm), QStringLiteral("POST"),
                           buildContactBody(fields).toLatin1(), QString());
}

void ContactRequest::onSendStateChanged(int state)
{
    if (!m_sending)
        return;
    if (state == Transfer::ResponseCompleted)
        finishSend(true);
    else if (state == Transfer::Error)
        finishSend(false);
}

void ContactRequest::finishSend(bool answered)
{
    m_sending = false;
    // A request that broke off counts as an empty page: the message was not sent.
    m_lastPage =
        answered ? QString::fromUtf8(m_sendRequest->readChunk(answerReadLimit, Transfer::TextChunk))
                 : QString();
    const QString reason = answered ? QString() : m_sendRequest->errorString();
    m_sendRequest->cancel();

    StatusBox::append(m_controls.statusBox,
                      ContactStatus::outcome(classifyAnswer(m_lastPage), m_recipient));
    StatusBox::append(m_controls.statusBox, ContactStatus::reason(reason));
    StatusBox::append(m_controls.statusBox, ContactStatus::finished());
    StatusBox::moveCaretToEnd(m_controls.statusBox);
    m_controls.sendButton->setEnabled(true);
    Q_EMIT attemptFinished();
}
