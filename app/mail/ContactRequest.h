#pragma once

#include "MailControls.h"

#include <QObject>
#include <QString>

#include <functional>

class Transfer;

// One mail window's exchange with the marketplace's contact form: the reachability check on
// intCheckOnline, then the form post on Inet1, with the outcome written to the status box.
// The window stays fully usable while either request runs.
class ContactRequest final : public QObject
{
    Q_OBJECT

public:
    ContactRequest(const MailControls &controls,
                   const std::function<Transfer *(QObject *parent)> &createTransfer,
                   QObject *parent);

    // Starts one send attempt; the caller has disabled the Send button.
    void CheckOnline();
    // The check got an answer: posts the form.
    void ClickSend();
    // Reads the fields and posts them; the answer arrives through Inet1's states.
    void Send();

    bool isBusy() const { return m_checking || m_sending; }
    // The first part of the last answer page read.
    QString lastAnswerPage() const { return sLastPage; }

Q_SIGNALS:
    // The attempt is over and the Send button is usable again.
    void attemptFinished();

private:
    void OnCheckStateChanged(int state);
    void OnSendStateChanged(int state);
    void FinishSend(bool answered);

    MailControls m_controls;
    Transfer *intCheckOnline = nullptr;
    Transfer *Inet1 = nullptr;
    bool m_checking = false;
    bool m_sending = false;
    // The recipient as typed when the form went out.
    QString m_recipient;
    QString sLastPage;
};
