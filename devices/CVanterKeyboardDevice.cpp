/*
 * Registers the keyboard as kind 1, reached through its receiver, with its frame-interval tables
 * and its exit trace, and on connect starts only the lighting thread.
 */
#include "devices/CVanterKeyboardDevice.h"

namespace zorvek {

CVanterKeyboardDevice::CVanterKeyboardDevice() {
    KindTraits traits;
    traits.reachedByReceiver = true;
    traits.intervals = {8, 5, 3, 1, 0};
    traits.ownMode = 2;
    traits.ownModeIntervals = {12, 8, 5, 0, 0};
    traits.fixedFirst = 16;
    traits.fixedLast = 19;
    traits.fixedInterval = 3;
    traits.lightingExitTrace = "KB灯光线程设定退出";
    SetKind(1, kXmlTag, traits);
}

void CVanterKeyboardDevice::OnConnect() {
    StartLightingThread();
}

} // namespace zorvek
