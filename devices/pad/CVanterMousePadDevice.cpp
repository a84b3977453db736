#include "devices/pad/CVanterMousePadDevice.h"

namespace zorvek {

CVanterMousePadDevice::CVanterMousePadDevice() {
    DeviceCore::Traits traits;
    traits.reReadOn402 = false;
    traits.syncDelayMs = 500;
    traits.events.stopBoundMs = 1000;
    traits.events.exitTrace = "MS设备同步线程设定退出";
    SetKind(link::kKindMousePad, kXmlTag, traits);
}

void CVanterMousePadDevice::OnConnect() {
    StartLightingThread();
}

} // namespace zorvek
