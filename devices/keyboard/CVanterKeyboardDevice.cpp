#include "devices/keyboard/CVanterKeyboardDevice.h"

namespace zorvek {

CVanterKeyboardDevice::CVanterKeyboardDevice() {
    DeviceCore::Traits traits;
    traits.reachedByReceiver = true;
    traits.lighting.intervals = {8, 5, 3, 1, 0};
    traits.lighting.ownMode = 2;
    traits.lighting.ownModeIntervals = {12, 8, 5, 0, 0};
    traits.lighting.fixedFirst = 16;
    traits.lighting.fixedLast = 19;
    traits.lighting.fixedInterval = 3;
    traits.lighting.exitTrace = "KB灯光线程设定退出";
    SetKind(link::kKindKeyboard, kXmlTag, traits);
}

void CVanterKeyboardDevice::OnConnect() {
    StartLightingThread();
}

} // namespace zorvek
