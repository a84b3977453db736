#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvek::sim {

// What goes wrong with a command frame.
enum class FaultKind {
    NoAnswer, // the frame is swallowed
    Delay,    // the answer comes delayMs late
    Stale,    // staleCount answers of another command come before the real one
    Status,   // the request is refused with the status byte (0xFF, 0xFE)
    Unplug,   // the device goes away instead of answering
};

// One fault: it lets `after` matching frames pass, then applies to `count`
// matching frames (kForever: every one). A frame matches when command is -1
// or equals the frame's command id; kLedReports matches the headset's LED
// output reports (and only them), which a fault leaves unanswered (noanswer),
// answers late (delay), refuses (status) or meets with an unplug.
struct FaultRule {
    static constexpr unsigned kForever = UINT_MAX;
    static constexpr int kLedReports = 0x100;

    FaultKind kind = FaultKind::NoAnswer;
    int command = -1;
    unsigned after = 0;
    unsigned count = 1;
    unsigned delayMs = 0;
    uint8_t status = 0xFF;
    unsigned staleCount = 1;
};

// The faults waiting on one attachment, in the order they were added. Not
// thread-safe (its owner locks).
class FaultPlan {
public:
    void Add(const FaultRule& rule) { m_rules.push_back(rule); }
    void Clear() { m_rules.clear(); }
    bool Empty() const { return m_rules.empty(); }
    const std::vector<FaultRule>& Rules() const { return m_rules; }

    // The fault to apply to a frame of this command, if any; counts the frame
    // against every rule it matches up to the first one that applies.
    // command: a command id, or FaultRule::kLedReports.
    std::optional<FaultRule> Next(int command);

    static const char* KindName(FaultKind kind);
    // One line describing a rule ("status 0xff cmd=0x05 after=0 count=2").
    static std::string Describe(const FaultRule& rule);

private:
    std::vector<FaultRule> m_rules;
};

} // namespace zorvek::sim
