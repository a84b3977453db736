#pragma once

// What the kernel lane's programs share: CLOCK_MONOTONIC microseconds (the
// lane script compares the times of several programs), and one printed line
// per event, flushed at once.
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace zorvek::lane {

inline long long NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Prints "WHAT MICROSECONDS NAME"; callable from several threads.
inline void Say(const char* what, const std::string& name) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::printf("%s %lld %s\n", what, NowUs(), name.c_str());
    std::fflush(stdout);
}

} // namespace zorvek::lane
