/*
 * Keeps the device's settings block beside the profile and lighting of its DeviceCore, and moves
 * it between profile, lighting and device. Profile loads go through ApplyLightInfo, which pushes
 * the profile into the core's lighting and then copies the resulting lighting record into the held
 * block. ReadSettings replaces the held block from the device, and WriteParams sends a converted
 * copy of it. m_lock guards only m_held and is never held across a device exchange. The Step
 * functions run the shared headset effects inside the core's lighting Step, on its frame.
 */
#include "devices/headset/LightBlockCore.h"

#include "devices/CVanterUSBDevice.h"
#include "devices/ConfigExchange.h"
#include "devices/SettingsBlockIo.h"
#include "devices/headset/HeadsetEffects.h"
#include "ui/WindowImplBase.h"

#include <array>

namespace zorvek {

int LightBlockCore::LoadProfile() {
    m_core.LoadProfileSection(m_data);
    // ApplyLightInfo's result is dropped, so a load reports 1 even when no profile was applied.
    ApplyLightInfo();
    return 1;
}

int LightBlockCore::ApplyLightInfo() {
    int result = m_core.ApplyLightInfo(&m_data);
    // The record is read after applying, so the block takes the lighting as the core now holds it.
    profiles::LightRecord light = m_core.Lighting().Record();
    std::lock_guard<std::mutex> lock(m_lock);
    headset::PutLighting(m_held, light);
    return result;
}

int LightBlockCore::ReadInfo() {
    std::array<uint8_t, link::kInfoBlockSize> info{};
    ConfigExchange exchange(m_core.Link());
    // SetInfo only runs when the exchange succeeds; Close's result is returned either way.
    if (exchange.Run([&](link::CDeviceLink& l) { return l.ReadInfo(info.data()); }))
        m_core.SetInfo(info);
    return exchange.Close();
}

int LightBlockCore::ReadSettings() {
    // The flag is cleared before the read and stays cleared when the read fails.
    m_core.Lighting().SetSynchronised(false);
    std::array<uint8_t, headset::kReadSize> read{};
    uint8_t active = 0;
    ConfigExchange exchange(m_core.Link(), ConfigExchange::Kind::Plain);
    if (!m_core.ReadActiveBlock(exchange, headset::kReadStride, read, active))
        return exchange.Result();
    // The conversion runs outside the lock; only the assignment below holds it.
    headset::SettingsBlock held = headset::HeldBlockOfRead(read, active, m_core.Names().modeCodes);
    std::lock_guard<std::mutex> lock(m_lock);
    m_held = held;
    return 1;
}

void LightBlockCore::SyncFromDevice(CVanterUSBDevice& device) {
    // When the read fails, or there is no main window, no message is sent.
    if (ReadSettings() != 1)
        return;
    if (DuiLib::WindowImplBase* window = device.GetMainWindow())
        window->SendMessage(CVanterUSBDevice::kProfileMessage,
                            static_cast<uintptr_t>(ActiveDeviceProfile()),
                            reinterpret_cast<intptr_t>(&device));
}

void LightBlockCore::ReloadProfile() {
    m_core.LoadProfileSection(m_data);
    ApplyLightInfo();
    // Unlike LoadProfile, a reload also saves the profile after applying it.
    m_core.SaveProfile(&m_data);
}

int LightBlockCore::WriteParams(int profile) {
    // The block is copied under the lock and captured by value, so the writer's exchange never
    // touches m_held.
    headset::SettingsBlock sent = headset::SentBlock(HeldBlock(), m_core.Names().modeCodes);
    return m_core.Writer().Run([sent, profile](link::CDeviceLink& link) {
        return settings::WriteBlock(link, profile, headset::kWriteStride, sent,
                                    ConfigExchange::Receiver::DontAsk);
    });
}

headset::SettingsBlock LightBlockCore::HeldBlock() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_held;
}

int LightBlockCore::ActiveDeviceProfile() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_held[headset::kByteActive];
}

void LightBlockCore::StepMode(CVanterUSBDevice& device, int mode) {
    // Mode 5 has no case of its own and falls to the effect list.
    switch (mode) {
    case 0:
        device.StepWave();
        break;
    case 1:
        device.StepSpectrum();
        break;
    case 2:
        device.StepBreathing();
        break;
    case 3:
        device.StepSteady();
        break;
    case 4:
        device.StepFlash();
        break;
    case 6:
        device.StepReactive();
        break;
    case 7:
        device.StepRipple();
        break;
    case 8:
        device.StepDark();
        break;
    default:
        device.Core().Lighting().PlayEffectList();
        break;
    }
}

void LightBlockCore::TriggerReactive() {
    m_core.Lighting().Step([](DeviceLighting::Frame& f) {
        headset::TriggerReactive(f.reactive, static_cast<int>(f.leds.size()));
    });
}

void LightBlockCore::StepWave() {
    m_core.Lighting().Step(
        [](DeviceLighting::Frame& f) { headset::StepWave(f.effect, f.input, f.leds); });
}

void LightBlockCore::StepRipple() {
    m_core.Lighting().Step([](DeviceLighting::Frame& f) {
        // The profile's mode index picks the decay style of the ripple.
        headset::StepRipple(f.effect, f.reactive, f.state.selectItem, f.input, f.leds);
    });
}

void LightBlockCore::StepReactive() {
    m_core.Lighting().Step(
        [this](DeviceLighting::Frame& f) { mouse::StepReactive(m_flash, f.input, f.leds); });
}

} // namespace zorvek
