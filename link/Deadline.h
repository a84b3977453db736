#pragma once

#include <chrono>

namespace zorvek::link {

// The end of a wait given as a millisecond timeout; a negative timeout never
// ends. Lets a loop of several waits keep the caller's one timeout.
class Deadline {
public:
    explicit Deadline(int timeoutMs)
        : m_limited(timeoutMs >= 0),
          m_end(Clock::now() + std::chrono::milliseconds(m_limited ? timeoutMs : 0)) {}

    // Milliseconds left (0 when over), or -1 without limit: a poll timeout.
    int RemainingMs() const {
        if (!m_limited)
            return -1;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - Clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    bool m_limited;
    Clock::time_point m_end;
};

} // namespace zorvek::link
