#pragma once

#include <QString>

// The contact-a-member exchange without any window: the form body, how the marketplace's
// answer page is read, and the lines the status box shows.

struct ContactFields
{
    QString recipient;
    QString sender;
    QString password;
    QString subject;
    // Line breaks as CR LF pairs.
    QString message;
    bool sendCopy = false;
};

enum class ContactOutcome
{
    Sent,
    TextLength,
    NotSent,
};

// Only this much of an answer page is examined.
inline constexpr int answerReadLimit = 10000;

// The form body, one line, fields in the marketplace's order, every free text encoded.
QString buildContactBody(const ContactFields &fields);

// First match wins, case-sensitive, within the first answerReadLimit characters of answer.
ContactOutcome classifyAnswer(const QString &answer);

// Every lone LF or CR becomes CR LF; pairs stay as they are.
QString withCrLf(const QString &text);

// The status box lines, each ending with CR LF except Finished.
namespace ContactStatus {
QString connecting();
QString unableToConnect();
QString connected();
QString outcome(ContactOutcome outcome, const QString &recipient);
// The transfer's own account of a failure (a redirect it did not follow) as a line; empty when
// it has none.
QString reason(const QString &errorString);
QString finished();
} // namespace ContactStatus
