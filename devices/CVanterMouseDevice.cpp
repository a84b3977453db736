#include "devices/CVanterMouseDevice.h"

namespace zorvek {

CVanterMouseDevice::CVanterMouseDevice() {
    KindTraits traits;
    traits.reachedByReceiver = true;
    traits.ownMode = 5;
    traits.ownModeIntervals = {16, 12, 8, 4, 2};
    SetKind(2, kXmlTag, traits);
}

void CVanterMouseDevice::OnConnect() {
    StartLightingThread();
}

} // namespace zorvek
