#pragma once

#include "MailControls.h"

#include <QObject>
#include <QString>

#include <functional>

class Transfer;

// One mail window's exchange with the marketplace's contact form: a reachability check, then
// the form post, each on its own request, with the outcome written to the status box.
// The window stays fully usable while either request runs.
class ContactRequest final : public QObject
{
    Q_OBJECT

public:
    ContactRequest(const MailControls &controls,
                   const std::function<Transfer *(QObject *parent)> &createTransfer,
                   QObject *parent);

    // Starts one send attempt; the caller has disabled the Send button.
    void checkOnline();
    // The check got an answer: posts the form.
    void sendAfterCheck();
    // Reads the fields and posts them; the answer arrives through the send request's states.
    void send();

    bool isBusy() const { return m_checking || m_sending; }
    // The first part of the last answer page read.
    QString lastAnswerPage() const { return m_lastPage; }

Q_SIGNALS:
    // The attempt is over and the Send button is usable again.
    void attemptFinished();

private:
    void onCheckStateChanged(int state);
    void onSendStateChanged(int state);
    void finishSend(bool answered);

    MailControls m_controls;
    Transfer *m_checkRequest = nullptr;
    Transfer *m_sendRequest = nullptr;
    bool m_checking = false;
    bool m_sending = false;
    // The recipient as typed when the form went out.
    QString m_recipient;
    QString m_lastPage;
};
