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

    // How the page's own process (the engine's renderer) ended under it, if it did: the page
    // is gone whatever the network said.
    enum class ProcessEnd
    {
        None,
        Exited,      // it ended by itself
        Failed,      // it ended with an error, exitCode tells which
        Crashed,     // e.g. out of memory on a huge page
        Killed,      // by a signal from outside
        ForMessages, // by the program: the page kept showing messages
    };
    ProcessEnd processEnd = ProcessEnd::None;
    int exitCode = 0;
};

Q_DECLARE_METATYPE(PageLoad)
