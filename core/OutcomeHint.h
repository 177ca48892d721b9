#pragma once

#include "PageReading.h"

#include <QList>
#include <QString>

// What a lookup tab's hint bar says of a page that did not come as asked, and what it offers:
// the other page set, the page in the Home tab, or another try.
struct OutcomeHint
{
    enum class Action
    {
        UseTodaysPages,
        OpenInHome,
        TryAgain,
    };

    // False for a page that came as asked: the bar hides.
    bool shown = false;
    // A fault to wait out or mend (a warning sign), rather than a state to act on.
    bool warning = false;
    QString text;
    QList<Action> actions;

    // The action's button caption.
    static QString caption(Action action);
    // How long a browser check that clears itself is waited for before the bar offers help.
    static constexpr int checkPatienceMs = 15000;

    // The hint for a page's reading, worded for the target that page was asked for;
    // checkOutlasted: a browser check has stood for checkPatienceMs without clearing.
    static OutcomeHint of(const PageReading &reading, bool checkOutlasted = false);
    // The address is one of the filter service's pages.
    static bool isFilterAddress(const QString &address);
};
