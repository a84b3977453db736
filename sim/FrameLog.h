#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace zorvek::sim {

// Every report an emulated device received or sent, with its direction and
// time, kept for tests and for zorvek-sim's "frames" command. Holds the most
// recent kCapacity entries (or as many as SetCapacity says). Thread-safe.
class FrameLog {
public:
    static constexpr size_t kCapacity = 20000;

    enum class Direction { ToDevice, FromDevice };
    struct Entry {
        uint64_t micros = 0; // since the log was created or cleared
        std::string node;
        Direction direction = Direction::ToDevice;
        char path = 'W'; // 'W' interrupt write, 'S' control (SET_REPORT), 'I' input report
        std::vector<uint8_t> bytes;
        std::string note; // what the device made of it ("rejected: checksum mismatch", ...)
    };

    FrameLog();

    // Keeps the most recent capacity entries from now on (0: none, for a
    // program that never reads them and may run for days).
    void SetCapacity(size_t capacity);

    void Add(const std::string& node, Direction direction, char path, const uint8_t* bytes,
             size_t length, std::string note = {});
    // Entries of one node (all nodes when node is empty), oldest first.
    std::vector<Entry> Entries(const std::string& node = {}) const;
    void Clear();
    // Text lines of the last `last` entries of node (0: all):
    // "   12.345678 mouse      > W 04 3a 00 ... [note]".
    std::string Dump(const std::string& node = {}, size_t last = 0) const;
    static std::string Format(const Entry& entry);

private:
    mutable std::mutex m_mutex;
    std::chrono::steady_clock::time_point m_start;
    std::deque<Entry> m_entries;
    size_t m_capacity = kCapacity;
};

} // namespace zorvek::sim
