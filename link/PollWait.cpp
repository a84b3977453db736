/*
 * Waits for descriptor readiness under a deadline, with an abort descriptor that takes precedence.
 */
#include "link/PollWait.h"

#include <cerrno>

namespace zorvek::link {

HidIo PollWait(pollfd* fds, nfds_t count, const Deadline& deadline) {
    for (;;) {
        // RemainingMs is asked again after each EINTR, so the wait covers only the time left.
        int ready = poll(fds, count, deadline.RemainingMs());
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return HidIo::Failed;
        }
        if (fds[1].revents != 0)
            return HidIo::Aborted;
        return ready == 0 ? HidIo::Timeout : HidIo::Ok;
    }
}

} // namespace zorvek::link
