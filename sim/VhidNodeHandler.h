#pragma once

#include <cstddef>
#include <cstdint>

namespace zorvek::sim {

// The device side of one bus node: receives the output reports that clients
// write on the node's channels. Called on the bus server's thread only, one
// report at a time; the handler may call VhidBusServer::SendInput and
// RemoveNode from inside the call.
class VhidNodeHandler {
public:
    virtual ~VhidNodeHandler() = default;

    // One output report (byte 0 = report id). control is true for a report
    // sent through the control pipe (SET_REPORT); its return value is then
    // the status answered to the client (0 done, 1 failed). For interrupt
    // writes the return value is ignored.
    virtual int OnOutputReport(const uint8_t* report, size_t length, bool control) = 0;
};

} // namespace zorvek::sim
