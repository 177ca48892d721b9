#pragma once

#include "PageLoad.h"

#include <QString>

// How a lookup page ended, as far as the user is concerned.
enum class PageOutcome
{
    AsAsked,
    MovedToHome,
    SignIn,
    SecurityCheck,
    MemberNotFound,
    ServerError,
    NoConnection,
};

struct PageVerdict
{
    PageOutcome outcome = PageOutcome::AsAsked;
    // The engine's reason or the HTTP status, for the outcomes that have one.
    QString reason;
    // The host that could not be reached or that answered with an error.
    QString host;
};

namespace PageOutcomes {

// Reads a finished load by one table of rules; the first rule that fits decides.
PageVerdict classify(const PageLoad &load);

} // namespace PageOutcomes
