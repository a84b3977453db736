#pragma once

#include <vector>

namespace zorvek {
class CVanterUSBDevice;
}

namespace zorvek::lighting {

// The device objects of the four device lists, each in device-list order.
// The device manager's lists; the objects outlive every holder of this.
struct LightingDevices {
    std::vector<CVanterUSBDevice*> keyboards;
    std::vector<CVanterUSBDevice*> mice;
    std::vector<CVanterUSBDevice*> pads;
    std::vector<CVanterUSBDevice*> headsets;
};

} // namespace zorvek::lighting
