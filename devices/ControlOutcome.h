#pragma once

#include <optional>

namespace zorvek {

// What the notification of one control did to the current device: whether
// it was one of the handler's controls, and the result code (link/LinkResult.h)
// of the device write it made: empty when it wrote nothing, else 1 when
// every write was taken or the first failing result. The window tells the
// user of a failure; a profile keeps the change either way.
struct ControlOutcome {
    bool handled = false;
    std::optional<int> write;
    // What the user is told of the action besides a failed write: a
    // language key ("message_text_16" is formatted with value), or empty.
    const char* message = "";
    int messageValue = 0;

    explicit operator bool() const { return handled; }
    // A write was made and not taken.
    bool WriteFailed() const;
};

// The first failing result of two writes made for one action (empty: none).
std::optional<int> FirstFailure(std::optional<int> first, std::optional<int> second);

} // namespace zorvek
