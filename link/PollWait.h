#pragma once

#include "link/Deadline.h"
#include "link/HidConnection.h"

#include <poll.h>

namespace zorvek::link {

// Polls fds until one is ready or the deadline passes, restarting after
// signals. fds[1] must be the connection's abort eventfd: when it is
// signalled the result is Aborted whatever else is ready. Ok means some
// descriptor is ready (see the revents).
HidIo PollWait(pollfd* fds, nfds_t count, const Deadline& deadline);

} // namespace zorvek::link
