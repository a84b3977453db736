/*
 * Logs each output report to interface 0 as sent to the device, then accepts it by returning 0.
 */
#include "sim/BootInterface.h"

namespace zorvek::sim {

int BootInterface::OnOutputReport(const uint8_t* report, size_t length, bool control) {
    m_log->Add(m_name, FrameLog::Direction::ToDevice, control ? 'S' : 'W', report, length,
               "boot interface");
    return 0;
}

} // namespace zorvek::sim
