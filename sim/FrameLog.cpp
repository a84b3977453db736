/*
 * Keeps a bounded, time-stamped record of report frames per node. Add copies the bytes outside the
 * lock, then stamps and appends the entry under it, dropping the oldest entries to stay within
 * capacity. Entries filters a snapshot by node name, and Format and Dump turn entries into text
 * lines.
 */
#include "sim/FrameLog.h"

#include <cstdio>

namespace zorvek::sim {

FrameLog::FrameLog() : m_start(std::chrono::steady_clock::now()) {}

// Shrinking the capacity drops the oldest entries at once, not on the next Add.
void FrameLog::SetCapacity(size_t capacity) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_capacity = capacity;
    while (m_entries.size() > m_capacity)
        m_entries.pop_front();
}

void FrameLog::Add(const std::string& node, Direction direction, char path, const uint8_t* bytes,
                   size_t length, std::string note) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_capacity == 0)
            return;
    }
    Entry entry;
    entry.node = node;
    entry.direction = direction;
    entry.path = path;
    entry.bytes.assign(bytes, bytes + length);
    entry.note = std::move(note);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Stamped under the same lock as the push, so deque order and time order always agree.
    entry.micros = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::steady_clock::now() - m_start)
                                             .count());
    if (m_capacity == 0)
        return;
    // Uses >= so that there is room for the new entry and the size never exceeds the capacity.
    while (m_entries.size() >= m_capacity)
        m_entries.pop_front();
    m_entries.push_back(std::move(entry));
}

std::vector<FrameLog::Entry> FrameLog::Entries(const std::string& node) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Entry> result;
    for (const Entry& entry : m_entries) {
        if (node.empty() || entry.node == node)
            result.push_back(entry);
    }
    return result;
}

void FrameLog::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    // Later timestamps count from the clear.
    m_start = std::chrono::steady_clock::now();
}

// Prints seconds with six decimals (12345678 µs becomes "12.345678"), a left-aligned node name,
// '>' toward the device or '<' from it, the path letter, then the bytes in hex.
std::string FrameLog::Format(const Entry& entry) {
    char head[96];
    std::snprintf(head, sizeof head, "%12.6f %-17s %c %c", static_cast<double>(entry.micros) / 1e6,
                  entry.node.c_str(), entry.direction == Direction::ToDevice ? '>' : '<',
                  entry.path);
    std::string line = head;
    char hex[4];
    for (uint8_t b : entry.bytes) {
        std::snprintf(hex, sizeof hex, " %02x", b);
        line += hex;
    }
    if (!entry.note.empty())
        line += "  [" + entry.note + "]";
    return line;
}

std::string FrameLog::Dump(const std::string& node, size_t last) const {
    std::vector<Entry> entries = Entries(node);
    // With 10 entries and last=3, first is 7, so entries 7 to 9 are printed. When last is 0 or at
    // least the entry count, everything is printed.
    size_t first = (last == 0 || last >= entries.size()) ? 0 : entries.size() - last;
    std::string text;
    for (size_t i = first; i < entries.size(); ++i)
        text += Format(entries[i]) + "\n";
    return text;
}

} // namespace zorvek::sim
