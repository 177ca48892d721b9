#pragma once

#include <QMetaType>
#include <QString>

// What a browser knows about the page it ended on, once a load has ended.
struct PageLoad
{
    // Where the load was sent, and where it ended after redirects.
    QString requestedUrl;
    QString finalUrl;
    QString title;
    bool ok = false;
    // The HTTP status when the server answered 4xx or 5xx, otherwise 0.
    int httpStatus = 0;
    // The engine's network error (negative, as the engine numbers them) and its own words.
    int netError = 0;
    // The engine's number for a load stopped or replaced by a newer one (ERR_ABORTED).
    static constexpr int abortedError = -3;
    QString errorText;
};

Q_DECLARE_METATYPE(PageLoad)
