/*
 * Judges control write results: a write that is present and not OK counts as failed.
 */
#include "devices/ControlOutcome.h"

#include "link/LinkResult.h"

namespace zorvek {

bool ControlOutcome::WriteFailed() const {
    return write && *write != link::kResultOk;
}

std::optional<int> FirstFailure(std::optional<int> first, std::optional<int> second) {
    // An empty or OK first gives way to second; a failing first always wins.
    if (!first || *first == link::kResultOk)
        return second ? second : first;
    return first;
}

} // namespace zorvek
