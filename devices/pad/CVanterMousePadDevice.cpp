#include "devices/pad/CVanterMousePadDevice.h"

#include "devices/headset/HeadsetRules.h"

namespace zorvek {

CVanterMousePadDevice::CVanterMousePadDevice() {
    DeviceCore::Traits traits;
    traits.reReadOn402 = false;
    traits.syncDelayMs = 500;
    traits.settingsStride = headset::kReadStride;
    traits.settingsSize = headset::kReadSize;
    traits.events.stopBoundMs = 1000;
    traits.events.exitTrace = "MS设备同步线程设定退出";
    SetKind(link::kKindMousePad, kXmlTag, traits);
}

// The threads call the pad's operations: they end before its members go.
CVanterMousePadDevice::~CVanterMousePadDevice() {
    StopThreads();
}

// The settings block is read before the profile's lighting goes into it:
// the bytes the lighting does not set go back to the pad as it keeps them.
void CVanterMousePadDevice::OnConnect() {
    const int info = TakeKeyReads();
    const int settings = ReadSettings();
    LoadProfile();
    RefreshPage();
    StartLightingThread();
    TellConnected(info != link::kResultOk ? info : settings);
}

void CVanterMousePadDevice::SyncFromDevice() {
    m_block.SyncFromDevice(*this);
}

int CVanterMousePadDevice::LoadProfile() {
    return m_block.LoadProfile();
}

int CVanterMousePadDevice::ApplyLightInfo() {
    return m_block.ApplyLightInfo();
}

void CVanterMousePadDevice::ReloadProfile() {
    m_block.ReloadProfile();
    RefreshPage();
}

void CVanterMousePadDevice::RefreshPage() {
    ShowLighting();
}

int CVanterMousePadDevice::WriteParams(int profile, int first) {
    (void)first;
    return m_block.WriteParams(profile);
}

void CVanterMousePadDevice::StepMode(int mode) {
    LightBlockCore::StepMode(*this, mode);
}

void CVanterMousePadDevice::TriggerReactive() {
    m_block.TriggerReactive();
}

void CVanterMousePadDevice::StepWave() {
    m_block.StepWave();
}

void CVanterMousePadDevice::StepRipple() {
    m_block.StepRipple();
}

void CVanterMousePadDevice::StepReactive() {
    m_block.StepReactive();
}

} // namespace zorvek
