#include "devices/CVanterMousePadDevice.h"

#include <algorithm>

namespace zorvek {

CVanterMousePadDevice::CVanterMousePadDevice() {
    SetDeviceType(kDeviceType);
}

CVanterMousePadDevice::~CVanterMousePadDevice() {
    StopThreads();
}

void* CVanterMousePadDevice::GetInterface(const DuiLib::CDuiString& name) {
    if (name == "VanterMousePadDevice")
        return this;
    if (name == kXmlTag)
        return this;
    return CVanterUSBDevice::GetInterface(name);
}

void CVanterMousePadDevice::BindLayout() {
    CVanterUSBDevice::BindLayout();
    InitPage();
}

void CVanterMousePadDevice::OnConnect() {
    StartLightingThread();
}

void CVanterMousePadDevice::InitPage() {
    if (GetPageLayout().empty())
        return;
    m_profilePanel = FindPageControl("DeviceProfileItem");
    m_lightPanel = FindPageControl("LightControlItem");
    LoadNameLists();
}

void CVanterMousePadDevice::GetLightState(uint32_t& w0, uint32_t& w1, uint32_t& w2, uint32_t& w3) {
    LightStateWords(w0, w1, w2, w3);
}

void CVanterMousePadDevice::StepWave() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    lighting::StepWaveAcross(m_effect, MakeEffectInput(), m_ledColours);
}

void CVanterMousePadDevice::StepRipple() {
    StepDark();
}

void CVanterMousePadDevice::StepReactive() {
    StepDark();
}

const char* CVanterMousePadDevice::EventExitTrace() const {
    return "MS设备同步线程设定退出";
}

} // namespace zorvek
