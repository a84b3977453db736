#include "devices/headset/CVanterHS6533Device.h"

namespace zorvek {

CVanterHS6533Device::CVanterHS6533Device() {
    DeviceCore::Traits traits;
    traits.reReadOn402 = false;
    traits.syncDelayMs = 500;
    traits.events.stopBoundMs = 1000;
    SetKind(link::kKindHeadset, kXmlTag, traits);
}

void CVanterHS6533Device::OnConnect() {
    StartLightingThread();
}

} // namespace zorvek
