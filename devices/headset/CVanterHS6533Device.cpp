#include "devices/headset/CVanterHS6533Device.h"

#include "devices/headset/audio/CPulseAudioBackend.h"

namespace zorvek {

namespace {

CVanterHS6533Device::BackendFactory& Factory() {
    static CVanterHS6533Device::BackendFactory factory;
    return factory;
}

} // namespace

void CVanterHS6533Device::SetAudioBackendFactory(BackendFactory factory) {
    Factory() = std::move(factory);
}

CVanterHS6533Device::CVanterHS6533Device() {
    DeviceCore::Traits traits;
    traits.reReadOn402 = false;
    traits.syncDelayMs = 500;
    traits.settingsStride = headset::kReadStride;
    traits.settingsSize = headset::kReadSize;
    traits.events.stopBoundMs = 1000;
    SetKind(link::kKindHeadset, kXmlTag, traits);
}

// The threads call the headset's operations: they end before its members go.
CVanterHS6533Device::~CVanterHS6533Device() {
    m_leds.Stop();
    StopThreads();
    if (!m_keepAudio)
        m_audio.Release();
}

// ---------------------------------------------------------------- audio

void CVanterHS6533Device::InitAudio() {
    if (Factory())
        m_audio.Init(Factory()());
    else
        m_audio.Init(std::make_unique<headset::audio::CPulseAudioBackend>());
}

// The headset's sound devices come with it: looked for again when they
// were not found; then what the program makes is made again from the
// profile and the server's volumes and mutes are read.
void CVanterHS6533Device::ReadAudioState() {
    using headset::audio::AudioStatus;
    if (m_audio.Status() == AudioStatus::NoDevice && !m_audio.SelectDevices())
        return;
    m_audio.ApplyState();
    m_audio.ReadAudioState();
}

void CVanterHS6533Device::OnDisconnect() {
    m_audio.Release();
}

// ------------------------------------------------------------------ page

void CVanterHS6533Device::BindLayout() {
    CVanterUSBDevice::BindLayout();
    InitAudio();
}

void CVanterHS6533Device::InitPage() {
    CVanterUSBDevice::InitPage();
    if (Setup().pageLayout.empty())
        return;
    m_audioPage.Bind();
}

void CVanterHS6533Device::RefreshPage() {
    ShowLighting();
    m_audioPage.Show();
}

ControlOutcome CVanterHS6533Device::HandlePageNotify(DuiLib::TNotifyUI& msg) {
    if (ControlOutcome outcome = m_audioPage.HandleNotify(msg))
        return outcome;
    return CVanterUSBDevice::HandlePageNotify(msg);
}

// ------------------------------------------------------------- connecting

// The settings block is read before the profile's lighting goes into it:
// the bytes the lighting does not set go back to the headset as it keeps
// them.
void CVanterHS6533Device::OnConnect() {
    const int settings = ReadSettings();
    LoadProfile();
    ReadAudioState();
    RefreshPage();
    StartLightingThread();
    m_leds.Start();
    TellConnected(settings);
}

void CVanterHS6533Device::SyncFromDevice() {
    m_block.SyncFromDevice(*this);
}

void CVanterHS6533Device::QueryPower() {
    ReportPower();
}

// ---------------------------------------------------------------- profile

int CVanterHS6533Device::LoadProfile() {
    int result = m_block.LoadProfile();
    m_audio.LoadProfile();
    return result;
}

int CVanterHS6533Device::ApplyLightInfo() {
    return m_block.ApplyLightInfo();
}

void CVanterHS6533Device::ReloadProfile() {
    m_block.ReloadProfile();
    m_audio.LoadProfile();
    m_audio.ApplyState();
    RefreshPage();
}

int CVanterHS6533Device::WriteParams(int profile, int first) {
    (void)first;
    return m_block.WriteParams(profile);
}

// ------------------------------------------------------------- lighting

// The synchronised lighting paints the LEDs through here: the LED output
// looks at them.
void CVanterHS6533Device::SetLedColour(int index, uint32_t rgba) {
    CVanterUSBDevice::SetLedColour(index, rgba);
    m_leds.Notify();
}

void CVanterHS6533Device::StepMode(int mode) {
    LightBlockCore::StepMode(*this, mode);
    m_leds.Notify();
}

int CVanterHS6533Device::SendLightFrame() {
    StepMode(GetLightRecord().selectItem);
    return m_leds.SendIfDue();
}

void CVanterHS6533Device::TriggerReactive() {
    m_block.TriggerReactive();
}

void CVanterHS6533Device::StepWave() {
    m_block.StepWave();
}

void CVanterHS6533Device::StepRipple() {
    m_block.StepRipple();
}

void CVanterHS6533Device::StepReactive() {
    m_block.StepReactive();
}

} // namespace zorvek
