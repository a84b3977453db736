/*
 * Picks the queued fault rule, if any, that applies to a command frame, and renders rules as
 * one-line text for listings. Next walks the rules in the order they were added. It skips rules
 * whose command does not match, spends a matching rule's `after` allowance before the rule
 * applies, and removes the rule once its count runs out. KindName and Describe only format and
 * keep no state.
 */
#include "sim/FaultPlan.h"

#include <cstdio>

namespace zorvek::sim {

// A rule still in its `after` phase uses up the frame but does not stop the walk. With rules A
// (after=1) and B (after=0) both matching, the first frame drops A's after to 0 and then B
// applies.
std::optional<FaultRule> FaultPlan::Next(int command) {
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        if (it->command >= 0 && it->command != command)
            continue;
        if (it->after > 0) {
            --it->after;
            continue;
        }
        // Copied before any erase, because erasing invalidates `it`. The loop returns at once
        // after erasing, so the invalid iterator is never used again.
        FaultRule applied = *it;
        // kForever rules are never decremented and never removed. A rule with count=2 applies to
        // two frames and is then erased.
        if (it->count != FaultRule::kForever && --it->count == 0)
            m_rules.erase(it);
        return applied;
    }
    return std::nullopt;
}

const char* FaultPlan::KindName(FaultKind kind) {
    switch (kind) {
    case FaultKind::NoAnswer:
        return "noanswer";
    case FaultKind::Delay:
        return "delay";
    case FaultKind::Stale:
        return "stale";
    case FaultKind::Status:
        return "status";
    case FaultKind::Unplug:
        return "unplug";
    }
    // Reached only for a value outside the enumerators.
    return "unknown";
}

// Appends the kind's own argument, then the options in a fixed order. A delay of 250 ms on any
// command gives "delay 250 after=0 count=1".
std::string FaultPlan::Describe(const FaultRule& rule) {
    std::string text = KindName(rule.kind);
    char buffer[64];
    if (rule.kind == FaultKind::Delay) {
        std::snprintf(buffer, sizeof buffer, " %u", rule.delayMs);
        text += buffer;
    } else if (rule.kind == FaultKind::Status) {
        std::snprintf(buffer, sizeof buffer, " 0x%02x", rule.status);
        text += buffer;
    } else if (rule.kind == FaultKind::Stale) {
        std::snprintf(buffer, sizeof buffer, " %u", rule.staleCount);
        text += buffer;
    }
    // Tested before `command >= 0`, because 0x100 is also non-negative and would otherwise print
    // as "cmd=0x100".
    if (rule.command == FaultRule::kLedReports) {
        text += " cmd=led";
    } else if (rule.command >= 0) {
        std::snprintf(buffer, sizeof buffer, " cmd=0x%02x", rule.command);
        text += buffer;
    }
    std::snprintf(buffer, sizeof buffer, " after=%u", rule.after);
    text += buffer;
    if (rule.count == FaultRule::kForever)
        text += " count=forever";
    else {
        std::snprintf(buffer, sizeof buffer, " count=%u", rule.count);
        text += buffer;
    }
    return text;
}

} // namespace zorvek::sim
