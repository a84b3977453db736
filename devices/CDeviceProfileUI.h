#pragma once

#include "ui/CHorizontalLayoutUI.h"

#include <string>

namespace zorvek {

// The profile panel of a device page ("DeviceProfileItem"): the combo of the
// device's profiles, the name edit, the profile menu and the page's function
// tabs, over the device's profile list ("ProfileList.ini").
class CDeviceProfileUI : public DuiLib::CHorizontalLayoutUI {
public:
    static constexpr const char* kClassName = "DeviceProfileUI";
    static constexpr const char* kXmlTag = "DeviceProfile";
    DuiLib::CDuiString GetClass() const override { return kClassName; }

    // Set up by the device while it builds its page, in this order.
    void SetDeviceKind(int kind);
    // dataFolder ends with '/'; defaultProfilePath is the device's default profile.
    void SetProfileFolders(const std::string& dataFolder, const std::string& defaultProfilePath);
    void InitProfileList();
    std::string GetCurrentProfileId() const;
};

} // namespace zorvek
