/*
 * Turns music data into device lighting. OnMusicSpectrum runs each spectrum through the band
 * calculator and feeds the bands that are due to every keyboard and mouse with an open tab link.
 * OnMusicLevels hands up to six level values to the first keyboard. Capture-state changes are
 * stored and pushed, as language keys, to each device's lighting panel and to the open music
 * window; keyboards also get the style colour chosen in the style file that LoadStyles reads.
 * StatusJson reports the capture status and the last band values as compact JSON.
 */
#include "core/CMusicLighting.h"

#include "common/Paths.h"
#include "core/CDeviceManager.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "lighting/CLightControlUI.h"
#include "lighting/LightHandlers.h"
#include "lighting/music/CMusicWnd.h"

#include <algorithm>
#include <json/json.h>

namespace zorvek::core {

using lighting::CaptureState;
using lighting::CMusicBands;

namespace {

// True when at least one device has its tab link open; an empty list gives false.
bool AnyConnected(const std::vector<CVanterUSBDevice*>& devices) {
    return std::any_of(devices.begin(), devices.end(),
                       [](CVanterUSBDevice* d) { return d->TabLinkOpen(); });
}

// Copies each band value into a JSON array, keeping their order.
template <std::size_t N>
Json::Value Array(const std::array<uint32_t, N>& values) {
    Json::Value list(Json::arrayValue);
    for (uint32_t v : values)
        list.append(Json::UInt(v));
    return list;
}

} // namespace

// Every spectrum is counted, even one that feeds nothing; AddSpectrum is told which classes have
// an open device and answers which of them are due for new bands.
void CMusicLighting::OnMusicSpectrum(std::span<const int32_t> values) {
    ++m_spectra;
    const auto& keyboards = m_devices.Devices(DeviceClass::Keyboard);
    const auto& mice = m_devices.Devices(DeviceClass::Mouse);
    CMusicBands::Due due = m_bands.AddSpectrum(values, AnyConnected(keyboards), AnyConnected(mice));
    if (due.keyboards) {
        // m_feed is a scratch buffer shared by both classes, filled again before each class is
        // fed.
        std::copy(m_bands.KeyboardBands().begin(), m_bands.KeyboardBands().end(), m_feed.begin());
        for (CVanterUSBDevice* keyboard : keyboards)
            if (keyboard->TabLinkOpen())
                keyboard->FeedSpectrum(m_feed.data(), CMusicBands::kKeyboardBands);
    }
    if (due.mice) {
        const auto& bands = m_bands.MouseBands();
        // Mice take only the bands from kMouseFirstBand on, so the count they get is kMouseBands
        // minus kMouseFirstBand.
        std::copy(bands.begin() + CMusicBands::kMouseFirstBand, bands.end(), m_feed.begin());
        for (CVanterUSBDevice* mouse : mice)
            if (mouse->TabLinkOpen())
                mouse->FeedSpectrum(m_feed.data(),
                                    CMusicBands::kMouseBands - CMusicBands::kMouseFirstBand);
    }
}

bool CMusicLighting::Wanted() const {
    const auto& keyboards = m_devices.Devices(DeviceClass::Keyboard);
    // Mice never count here: only a keyboard with an open link and the music mode selected makes
    // the capture wanted.
    return std::any_of(keyboards.begin(), keyboards.end(), [](CVanterUSBDevice* keyboard) {
        return keyboard->TabLinkOpen() &&
               keyboard->GetLightRecord().selectItem == keyboard::kModeMusic;
    });
}

void CMusicLighting::OnMusicLevels(std::span<const int32_t> values) {
    const auto& keyboards = m_devices.Devices(DeviceClass::Keyboard);
    if (keyboards.empty())
        return;
    // Missing values stay 0 and any beyond six are dropped: three values a, b, c give a, b, c, 0,
    // 0, 0. Only the first keyboard gets them, whether its link is open or not.
    std::array<float, 6> levels{};
    std::size_t n = std::min(values.size(), levels.size());
    std::copy_n(values.begin(), n, levels.begin());
    keyboards.front()->FeedLevels(levels.data(), static_cast<int>(levels.size()));
}

const char* CMusicLighting::StateTextKey(CaptureState state) {
    switch (state) {
    case CaptureState::Stopped:
        return "music_capture_stopped";
    case CaptureState::Connecting:
        return "music_capture_connecting";
    case CaptureState::NoServer:
        return "music_capture_no_server";
    case CaptureState::NoOutput:
        return "music_capture_no_output";
    case CaptureState::Running:
        return "music_capture_running";
    }
    // Reached only by a value outside the listed states.
    return "music_capture_stopped";
}

void CMusicLighting::OnCaptureStateChanged(CaptureState state) {
    m_state = state;
    m_devices.ForEachDevice([this](CVanterUSBDevice& device, DeviceClass) { ShowState(device); });
    if (lighting::CMusicWnd* wnd = lighting::CMusicWnd::GetOpen())
        wnd->ShowCaptureState(StateTextKey(state));
}

void CMusicLighting::ShowState(CVanterUSBDevice& device) const {
    if (lighting::CLightControlUI* panel = lighting::PanelOf(device))
        panel->ShowMusicState(StateTextKey(m_state));
    if (auto* keyboard = dynamic_cast<CVanterKeyboardDevice*>(&device)) {
        uint32_t rgb = 0;
        // With no chosen colour, styled is false and rgb stays 0; the low byte goes first, then
        // the next two.
        bool styled = m_file.Styles().ChosenColour(rgb);
        keyboard->SetMusicStyleColour(styled,
                                      {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                                       static_cast<uint8_t>(rgb >> 16)});
    }
}

void CMusicLighting::LoadStyles() {
    m_file = lighting::CAudioFile(paths::UserDataDir(),
                                  paths::Join(paths::ResourceDir(), "DefaultData"));
    m_file.Load();
}

std::string CMusicLighting::EditStyles(DuiLib::WindowImplBase* owner, int scale) {
    lighting::MusicStyles edited;
    if (!lighting::CMusicWnd::EditStyles(owner, scale, m_file.Styles(), StateTextKey(m_state),
                                         edited))
        return {};
    std::string refusal;
    // A non-zero Save result returns the user file path; an empty string means saved or cancelled.
    if (m_file.Save(edited) != 0)
        refusal = m_file.UserPath();
    // Devices are refreshed even when saving failed.
    m_devices.ForEachDevice([this](CVanterUSBDevice& device, DeviceClass) { ShowState(device); });
    return refusal;
}

std::string CMusicLighting::StatusJson(const lighting::CAudioManager::Status& status) const {
    Json::Value root;
    root["state"] = lighting::CaptureStateName(status.state);
    root["source"] = status.format.source;
    root["rate"] = status.format.rate;
    root["channels"] = status.format.channels;
    root["periodMs"] = status.periodMs;
    root["packets"] = Json::UInt64(status.packets);
    root["capturedSpectra"] = Json::UInt64(status.spectra);
    root["droppedSpectra"] = Json::UInt64(status.dropped);
    root["restarts"] = status.restarts;
    root["spectra"] = Json::UInt64(m_spectra);
    root["keyboardBands"] = Array(m_bands.KeyboardBands());
    root["mouseBands"] = Array(m_bands.MouseBands());
    Json::StreamWriterBuilder builder;
    // No indentation gives single-line JSON text.
    builder["indentation"] = "";
    return Json::writeString(builder, root);
}

} // namespace zorvek::core
