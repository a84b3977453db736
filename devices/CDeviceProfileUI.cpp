#include "devices/CDeviceProfileUI.h"

namespace zorvek {

// Placeholder bodies until the panel lands.
void CDeviceProfileUI::SetDeviceKind(int) {}
void CDeviceProfileUI::SetProfileFolders(const std::string&, const std::string&) {}
void CDeviceProfileUI::InitProfileList() {}
std::string CDeviceProfileUI::GetCurrentProfileId() const {
    return {};
}

} // namespace zorvek
