/*
 * Registers the mouse pad as device kind 3 with its timing traits; connecting only starts the
 * lighting thread.
 */
#include "devices/CVanterMousePadDevice.h"

namespace zorvek {

CVanterMousePadDevice::CVanterMousePadDevice() {
    KindTraits traits;
    traits.reReadOn402 = false;
    traits.syncDelayMs = 500;
    traits.eventStopBoundMs = 1000;
    traits.eventExitTrace = "MS设备同步线程设定退出";
    SetKind(3, kXmlTag, traits);
}

void CVanterMousePadDevice::OnConnect() {
    StartLightingThread();
}

} // namespace zorvek
