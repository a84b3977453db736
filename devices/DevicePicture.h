#pragma once

#include "devices/LightingEngine.h"
#include "profiles/ProfileRecords.h"

#include <cstdint>
#include <vector>

namespace DuiLib {
class CContainerUI;
} // namespace DuiLib

namespace zorvek {

class CDeviceKeyButtonUI;
class DeviceLighting;

// The picture of a device on its page: the key buttons "key_n" and the light
// buttons "light_n" of its "SelectPanel", painted with the LED colours of the
// lighting. User-interface thread only; every button may be missing.
class DevicePicture {
public:
    // Sizes the key buttons (all unbound); nothing happens when the count is
    // unchanged.
    void SetKeyCount(int count);
    // Sizes the light buttons (new ones unbound).
    void SetLedCount(int count);
    // Binds the buttons of panel (a null panel leaves every button unbound);
    // light buttons start white at full alpha.
    void Bind(DuiLib::CContainerUI* panel);
    void Clear();

    CDeviceKeyButtonUI* KeyButton(int index) const;
    CDeviceKeyButtonUI* LightButton(int index) const;
    int KeyCount() const { return static_cast<int>(m_keys.size()); }

    // Paints every visible light button with its LED's colour (brightness as
    // alpha) and remembers which ones changed. Allocates nothing once sized.
    void Paint(const DeviceLighting& lighting);
    // Paints every light button off (the program shows no lighting).
    void PaintOff();
    // Repaints the light buttons whose colour changed since the last repaint.
    void Repaint();
    // Marks key index as selected and every other key as not.
    void HighlightKey(int index);
    // Paints one button with an LED's colour; true when it changed.
    static bool PaintLight(CDeviceKeyButtonUI* button, const LedColour& led);

private:
    std::vector<CDeviceKeyButtonUI*> m_keys;
    std::vector<CDeviceKeyButtonUI*> m_lights;
    std::vector<LedColour> m_frame; // the colours being painted
    std::vector<uint8_t> m_changed; // light buttons to repaint
};

} // namespace zorvek
