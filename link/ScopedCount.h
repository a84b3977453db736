#pragma once

#include <atomic>

namespace zorvek::link {

// Counts one activity (a waiting transfer, a transaction in progress) for the
// lifetime of the scope.
class ScopedCount {
public:
    explicit ScopedCount(std::atomic<int>& counter) : m_counter(counter) { ++m_counter; }
    ~ScopedCount() { --m_counter; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    std::atomic<int>& m_counter;
};

} // namespace zorvek::link
