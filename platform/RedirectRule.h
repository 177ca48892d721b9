#pragma once

#include <QByteArray>
#include <QUrl>

// Which redirects the program's own requests follow: those that stay with the server first
// asked (same host, same port) and never give up https, at most MaxHops in a row. Anything
// else goes back to the caller as an error, since an answer from another server is not the
// answer the caller asked for.
namespace RedirectRule {

inline constexpr int MaxHops = 5;

struct Decision
{
    bool follow = false;
    // Location resolved against the current address; invalid when it could not be read.
    QUrl target;
};

// True for the statuses that send a request on to their Location.
bool isRedirect(int statusCode);

// original: the address the caller asked for; current: the one that answered with location;
// hopsFollowed: redirects already followed for this request.
Decision decide(const QUrl &original, const QUrl &current, const QByteArray &location,
                int hopsFollowed);

} // namespace RedirectRule
