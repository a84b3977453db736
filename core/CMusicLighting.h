#pragma once

#include "lighting/music/CAudioFile.h"
#include "lighting/music/CAudioManager.h"
#include "lighting/music/CMusicBands.h"
#include "lighting/music/IMusicTarget.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zorvek {
class CVanterUSBDevice;
}
namespace DuiLib {
class WindowImplBase;
}

namespace zorvek::core {

class CDeviceManager;

// The main window's music lighting: spectra (from the capture, or from
// another program through the session bus) become band values that go to
// every connected keyboard (25 bands) and mouse (the mouse bands from the
// second on), whichever device is selected and also while the window is
// hidden; the devices light by them in their music mode. Level values go
// to the first keyboard. The capture's state is shown on every lighting
// panel and in the music window. The music styles of "AudioFile.json" are
// edited in the music window; the chosen style's colour colours the
// keyboards' music effects (a style whose colour is all 0 leaves them their
// own colours). User-interface thread only.
class CMusicLighting : public lighting::IMusicTarget {
public:
    explicit CMusicLighting(const CDeviceManager& devices) : m_devices(devices) {}

    void OnMusicSpectrum(std::span<const int32_t> values) override;
    void OnMusicNotice(int) override {}
    void OnCaptureStateChanged(lighting::CaptureState state) override;
    // Six level values from another program (fewer count as 0).
    void OnMusicLevels(std::span<const int32_t> values);

    // Shows the capture state on the device's lighting panel and gives a
    // keyboard the chosen style's colour (a new device).
    void ShowState(CVanterUSBDevice& device) const;

    // Reads "AudioFile.json" of the user's data folder (from "DefaultData"
    // when the user has none).
    void LoadStyles();
    const lighting::CAudioFile& StyleFile() const { return m_file; }
    // Opens the music window; after OK the styles are saved and applied.
    // An empty string, or the reason the file could not be written.
    std::string EditStyles(DuiLib::WindowImplBase* owner, int scale);
    lighting::CaptureState State() const { return m_state; }
    // Whether a captured spectrum would light anything: a connected keyboard
    // in music mode (a mouse runs its own effect in its music mode).
    bool Wanted() const;
    const lighting::CMusicBands& Bands() const { return m_bands; }
    // Spectra handled so far.
    uint64_t Spectra() const { return m_spectra; }
    // The capture's status and the last band values, as JSON text.
    std::string StatusJson(const lighting::CAudioManager::Status& status) const;
    static const char* StateTextKey(lighting::CaptureState state);

private:
    const CDeviceManager& m_devices;
    lighting::CMusicBands m_bands;
    lighting::CaptureState m_state = lighting::CaptureState::Stopped;
    std::array<float, lighting::CMusicBands::kKeyboardBands> m_feed{};
    uint64_t m_spectra = 0;
    lighting::CAudioFile m_file{std::string(), std::string()};
};

} // namespace zorvek::core
