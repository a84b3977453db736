#include "devices/CVanterMouseDevice.h"

#include <algorithm>

namespace zorvek {

CVanterMouseDevice::CVanterMouseDevice() {
    SetDeviceType(kDeviceType);
}

CVanterMouseDevice::~CVanterMouseDevice() {
    StopThreads();
}

void* CVanterMouseDevice::GetInterface(const DuiLib::CDuiString& name) {
    if (name == kXmlTag)
        return this;
    return CVanterUSBDevice::GetInterface(name);
}

void CVanterMouseDevice::BindLayout() {
    CVanterUSBDevice::BindLayout();
    InitPage();
}

void CVanterMouseDevice::OnConnect() {
    StartLightingThread();
}

void CVanterMouseDevice::InitPage() {
    if (GetPageLayout().empty())
        return;
    m_profilePanel = FindPageControl("DeviceProfileItem");
    m_lightPanel = FindPageControl("LightControlItem");
    LoadNameLists();
}

void CVanterMouseDevice::GetLightState(uint32_t& w0, uint32_t& w1, uint32_t& w2, uint32_t& w3) {
    LightStateWords(w0, w1, w2, w3);
}

void CVanterMouseDevice::StepWave() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    lighting::StepWaveAcross(m_effect, MakeEffectInput(), m_ledColours);
}

void CVanterMouseDevice::StepRipple() {
    StepDark();
}

void CVanterMouseDevice::StepReactive() {
    StepDark();
}

int CVanterMouseDevice::FrameInterval(int mode, int speedStep) const {
    static constexpr int kIntervals[5] = {8, 6, 4, 2, 1};
    static constexpr int kMode5[5] = {16, 12, 8, 4, 2};
    int speed = std::clamp(speedStep, 0, 4);
    return mode == 5 ? kMode5[speed] : kIntervals[speed];
}

} // namespace zorvek
