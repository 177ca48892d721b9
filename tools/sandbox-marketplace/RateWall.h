#pragma once

#include <QtGlobal>

#include <deque>

namespace sandbox {

// Counts the requests for today's pages. A request meets the wall when more than the limit
// arrived within the window, itself and the walled ones included, so a client that keeps
// asking stays walled until its rate falls below the limit.
class RateWall final
{
public:
    static constexpr qint64 windowMs = 10000;
    static constexpr int maxLimit = 10000;

    // A request at nowMs (a monotonic clock); counted: a page, not one of its pictures, which
    // only meet the wall the pages raised. limit 0: no wall. True when it meets the wall.
    bool blocks(int limit, qint64 nowMs, bool counted);

private:
    std::deque<qint64> m_arrivals; // the latest limit + 1 counted arrivals, oldest first
};

} // namespace sandbox
