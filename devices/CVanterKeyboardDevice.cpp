#include "devices/CVanterKeyboardDevice.h"

#include <algorithm>

namespace zorvek {

CVanterKeyboardDevice::CVanterKeyboardDevice() {
    SetDeviceType(kDeviceType);
}

CVanterKeyboardDevice::~CVanterKeyboardDevice() {
    StopThreads();
}

void* CVanterKeyboardDevice::GetInterface(const DuiLib::CDuiString& name) {
    if (name == "VanterKeyboardDevice")
        return this;
    if (name == kXmlTag)
        return this;
    return CVanterUSBDevice::GetInterface(name);
}

void CVanterKeyboardDevice::BindLayout() {
    CVanterUSBDevice::BindLayout();
    InitPage();
}

void CVanterKeyboardDevice::OnConnect() {
    StartLightingThread();
}

void CVanterKeyboardDevice::InitPage() {
    if (GetPageLayout().empty())
        return;
    m_profilePanel = FindPageControl("DeviceProfileItem");
    m_lightPanel = FindPageControl("LightControlItem");
    LoadNameLists();
}

void CVanterKeyboardDevice::GetLightState(uint32_t& w0, uint32_t& w1, uint32_t& w2, uint32_t& w3) {
    LightStateWords(w0, w1, w2, w3);
}

int CVanterKeyboardDevice::FrameInterval(int mode, int speedStep) const {
    static constexpr int kIntervals[5] = {8, 5, 3, 1, 0};
    static constexpr int kMode2[5] = {12, 8, 5, 0, 0};
    int speed = std::clamp(speedStep, 0, 4);
    if (mode >= 16 && mode <= 19)
        return 3;
    return mode == 2 ? kMode2[speed] : kIntervals[speed];
}

const char* CVanterKeyboardDevice::LightingExitTrace() const {
    return "KB灯光线程设定退出";
}

} // namespace zorvek
