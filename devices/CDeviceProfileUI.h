#pragma once

#include "ui/CHorizontalLayoutUI.h"

namespace zorvek {

// The profile panel of a device page ("DeviceProfileItem").
class CDeviceProfileUI : public DuiLib::CHorizontalLayoutUI {
public:
    static constexpr const char* kClassName = "DeviceProfileUI";
    DuiLib::CDuiString GetClass() const override { return kClassName; }
};

} // namespace zorvek
