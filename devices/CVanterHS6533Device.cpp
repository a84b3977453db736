/*
 * Registers the headset as kind 7 with its traits, and on connect starts only the lighting thread.
 */
#include "devices/CVanterHS6533Device.h"

namespace zorvek {

CVanterHS6533Device::CVanterHS6533Device() {
    KindTraits traits;
    traits.reReadOn402 = false;
    traits.syncDelayMs = 500;
    traits.eventStopBoundMs = 1000;
    SetKind(7, kXmlTag, traits);
}

void CVanterHS6533Device::OnConnect() {
    StartLightingThread();
}

} // namespace zorvek
