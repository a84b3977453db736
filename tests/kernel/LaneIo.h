#pragma once

// What the kernel lane's programs share: CLOCK_MONOTONIC microseconds (the
// lane script compares the times of several programs), one printed line per
// event, flushed at once, and the lines of commands on standard input.
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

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

// Standard input's lines, read as they come inside a poll loop.
class InputLines {
public:
    // For poll: standard input until it ends, then -1.
    int Fd() const { return m_open ? STDIN_FILENO : -1; }
    // Reads what is there (poll said so) and returns the complete lines.
    std::vector<std::string> Read() {
        char chunk[256];
        ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        m_open = n > 0;
        m_pending.append(chunk, n > 0 ? static_cast<size_t>(n) : 0);
        std::vector<std::string> lines;
        for (size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
            lines.push_back(m_pending.substr(0, end));
            m_pending.erase(0, end + 1);
        }
        return lines;
    }

private:
    std::string m_pending;
    bool m_open = true;
};

} // namespace zorvek::lane
