#pragma once

#include "profiles/ProfileRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvek {

// What a device object asks of the lighting panel of its page. The panel
// (a control of the lighting layer, found on the page by the name
// "LightControlItem") answers GetInterface(kLightPanelInterface) with this
// interface; a page without one has no lighting panel and the calls are
// skipped. User-interface thread only. Setting a control from here never
// raises the control's own notification.
class ILightPanel {
public:
    virtual ~ILightPanel() = default;

    // 1 keyboard, 2 mouse, 3 mouse pad, 7 headset (4 and 5 are accepted).
    virtual void SetDeviceKind(int kind) = 0;
    virtual int GetDeviceKind() const = 0;
    // Replaces the items of the mode combo (names are language keys) and
    // sets the maxima of the brightness and speed sliders.
    virtual void FillModeList(const std::vector<std::string>& names,
                              const std::vector<int>& visible, int maxBrightness, int maxSpeed) = 0;
    virtual void ShowLightRecord(const profiles::LightRecord& record) = 0;
    // The audio-lighting state in its three words (bytes 0-3, 4-7, 8).
    // False when a control the operation needs is missing.
    virtual bool ShowAudioLightRecord(uint32_t w0, uint32_t w1, uint32_t w2) = 0;
    // Reads the audio-lighting state back from the panel into record
    // (takeColour: the preview colour goes into the side being edited).
    virtual bool GetAudioLightRecord(bool takeColour, profiles::AudioLightRecord& record) = 0;
    virtual void SetSameModeAllowed(bool allowed) = 0;
};

constexpr const char* kLightPanelInterface = "LightPanel";

} // namespace zorvek
