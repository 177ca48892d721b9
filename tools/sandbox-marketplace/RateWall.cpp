#include "RateWall.h"

namespace sandbox {

bool RateWall::blocks(int limit, qint64 nowMs, bool counted)
{
    if (limit <= 0) {
        m_arrivals.clear();
        return false;
    }
    if (counted)
        m_arrivals.push_back(nowMs);
    // Only whether more than the limit are in the window matters, so the latest limit + 1
    // arrivals are all that needs remembering.
    while (m_arrivals.size() > static_cast<size_t>(limit) + 1)
        m_arrivals.pop_front();
    while (!m_arrivals.empty() && m_arrivals.front() <= nowMs - windowMs)
        m_arrivals.pop_front();
    return static_cast<qint64>(m_arrivals.size()) > limit;
}

} // namespace sandbox
