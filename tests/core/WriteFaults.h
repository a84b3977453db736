#pragma once

#include "link/LinkResult.h"
#include "sim/FaultPlan.h"

#include <cstdint>

namespace zorvek::test {

// A fault the emulator puts on a request, and the result code the program
// then reports for it.
struct WriteFault {
    sim::FaultKind kind;
    uint8_t status;
    int code;
};

// The device went away: whichever failure the link saw.
inline constexpr int kAnyCode = link::kResultOk;

// Refused (0xFF), failed (0xFE), gone, no answer.
inline constexpr WriteFault kWriteFaults[] = {
    {sim::FaultKind::Status, 0xFF, link::kResultRejected},
    {sim::FaultKind::Status, 0xFE, link::kResultFailed},
    {sim::FaultKind::Unplug, 0, kAnyCode},
    {sim::FaultKind::NoAnswer, 0, link::kResultNoAnswer},
};

} // namespace zorvek::test
