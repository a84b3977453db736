#include "devices/CVanterHS6533Device.h"

#include <algorithm>

namespace zorvek {

CVanterHS6533Device::CVanterHS6533Device() {
    SetDeviceType(kDeviceType);
}

CVanterHS6533Device::~CVanterHS6533Device() {
    StopThreads();
}

void* CVanterHS6533Device::GetInterface(const DuiLib::CDuiString& name) {
    if (name == "VanterHS6533Device")
        return this;
    if (name == kXmlTag)
        return this;
    return CVanterUSBDevice::GetInterface(name);
}

void CVanterHS6533Device::BindLayout() {
    CVanterUSBDevice::BindLayout();
    InitPage();
}

void CVanterHS6533Device::OnConnect() {
    StartLightingThread();
}

void CVanterHS6533Device::InitPage() {
    if (GetPageLayout().empty())
        return;
    m_profilePanel = FindPageControl("DeviceProfileItem");
    m_lightPanel = FindPageControl("LightControlItem");
    LoadNameLists();
}

void CVanterHS6533Device::GetLightState(uint32_t& w0, uint32_t& w1, uint32_t& w2, uint32_t& w3) {
    LightStateWords(w0, w1, w2, w3);
}

void CVanterHS6533Device::StepWave() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    lighting::StepWaveAcross(m_effect, MakeEffectInput(), m_ledColours);
}

void CVanterHS6533Device::StepRipple() {
    StepDark();
}

void CVanterHS6533Device::StepReactive() {
    StepDark();
}

} // namespace zorvek
