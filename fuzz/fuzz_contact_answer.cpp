#include "FuzzText.h"

#include "ContactForm.h"

// The marketplace's answer page after a contact request.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (const QString &answer : fuzz::texts(data, size)) {
        const ContactOutcome outcome = classifyAnswer(answer);
        fuzz::require(
            outcome != ContactOutcome::Sent ||
                answer.left(answerReadLimit).contains(QLatin1String("Your email has been sent to")),
            "Sent only with its sentence in the examined part");
        ContactStatus::outcome(outcome, answer.left(64));
    }
    return 0;
}
