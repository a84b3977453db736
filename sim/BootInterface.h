#pragma once

#include "sim/FrameLog.h"
#include "sim/VhidNodeHandler.h"

#include <memory>
#include <string>

namespace zorvek::sim {

// Interface 0 of a mouse or keyboard (and of their receivers): the plain
// boot mouse or boot keyboard the operating system uses. The program must
// pass it by; the emulator offers it so that a scan meets the same foreign
// interfaces a real device has. Output reports (keyboard LEDs) are logged and
// accepted. Thread-safe.
class BootInterface : public VhidNodeHandler {
public:
    BootInterface(std::string name, std::shared_ptr<FrameLog> log)
        : m_name(std::move(name)), m_log(std::move(log)) {}

    int OnOutputReport(const uint8_t* report, size_t length, bool control) override;

private:
    const std::string m_name;
    const std::shared_ptr<FrameLog> m_log;
};

} // namespace zorvek::sim
