/*
 * Holds pointers to a device page's key and light buttons, indexed by key and LED number, and
 * paints the light buttons from the lighting's LED colours. The counts are set first, then Bind
 * fills the slots from a panel's children. Paint and PaintOff only set each button's paint and
 * mark what changed; Repaint then invalidates just the marked buttons and clears their marks.
 */
#include "devices/DevicePicture.h"

#include "devices/ButtonNames.h"
#include "devices/DeviceLighting.h"
#include "ui/CContainerUI.h"
#include "ui/CDeviceKeyButtonUI.h"

#include <algorithm>
#include <cstring>

namespace zorvek {

void DevicePicture::SetKeyCount(int count) {
    // Negative counts become zero; assign unbinds every key, so a new count needs a fresh Bind,
    // while an unchanged count keeps the current bindings.
    auto size = static_cast<size_t>(std::max(count, 0));
    if (size != m_keys.size())
        m_keys.assign(size, nullptr);
}

void DevicePicture::SetLedCount(int count) {
    // Unlike SetKeyCount, resize keeps the light buttons already bound below the new count and
    // only adds null slots.
    m_lights.resize(static_cast<size_t>(std::max(count, 0)), nullptr);
}

void DevicePicture::Clear() {
    m_keys.clear();
    m_lights.clear();
}

void DevicePicture::Bind(DuiLib::CContainerUI* panel) {
    // Every slot is unbound first, so a button missing from this panel never stays bound from an
    // earlier page.
    std::fill(m_keys.begin(), m_keys.end(), nullptr);
    std::fill(m_lights.begin(), m_lights.end(), nullptr);
    if (!panel)
        return;
    // Only direct children of panel are examined; the class name is compared before the
    // dynamic_cast, and a name ParseButtonName rejects is skipped.
    for (int i = 0; i < panel->GetCount(); ++i) {
        DuiLib::CControlUI* child = panel->GetItemAt(i);
        if (!child || child->GetClass() != CDeviceKeyButtonUI::kClassName)
            continue;
        auto* button = dynamic_cast<CDeviceKeyButtonUI*>(child);
        ButtonName name;
        if (!button || !ParseButtonName(button->GetName(), name))
            continue;
        auto at = static_cast<size_t>(name.number);
        // A number at or past the sized count is ignored, e.g. "key_12" with 10 keys binds
        // nothing.
        if (name.prefix == "key_" && at < m_keys.size()) {
            m_keys[at] = button;
        } else if (name.prefix == "light_" && at < m_lights.size()) {
            m_lights[at] = button;
            button->SetLightPaint(0xFFFFFF, 255, true);
        }
    }
}

CDeviceKeyButtonUI* DevicePicture::KeyButton(int index) const {
    if (index < 0 || index >= static_cast<int>(m_keys.size()))
        return nullptr;
    return m_keys[static_cast<size_t>(index)];
}

CDeviceKeyButtonUI* DevicePicture::LightButton(int index) const {
    if (index < 0 || index >= static_cast<int>(m_lights.size()))
        return nullptr;
    return m_lights[static_cast<size_t>(index)];
}

bool DevicePicture::PaintLight(CDeviceKeyButtonUI* button, const LedColour& led) {
    if (!button || !button->IsVisible())
        return false;
    uint32_t word = CDeviceKeyButtonUI::MakeLightWord(led.red, led.green, led.blue);
    return button->SetLightPaint(word, led.brightness, true);
}

void DevicePicture::Paint(const DeviceLighting& lighting) {
    lighting.CopyLeds(m_frame);
    // Only LEDs that have a button slot are painted, and m_frame keeps its capacity across calls.
    // m_changed is reset only when this count changes, so marks from an earlier call survive until
    // Repaint.
    size_t count = std::min(m_lights.size(), m_frame.size());
    if (m_changed.size() != count)
        m_changed.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        if (PaintLight(m_lights[i], m_frame[i]))
            m_changed[i] = 1;
    }
}

void DevicePicture::PaintOff() {
    if (m_changed.size() != m_lights.size())
        m_changed.assign(m_lights.size(), 0);
    for (size_t i = 0; i < m_lights.size(); ++i) {
        // A missing button is skipped, and only buttons whose paint really changed are marked.
        if (m_lights[i] && m_lights[i]->SetLightPaint(0, 0, false))
            m_changed[i] = 1;
    }
}

// Invalidating the whole page on every tick redrew the device picture even
// when nothing moved; only the changed buttons are repainted.
void DevicePicture::Repaint() {
    size_t count = std::min(m_lights.size(), m_changed.size());
    for (size_t i = 0; i < count; ++i) {
        if (m_changed[i] == 0)
            continue;
        // The mark is cleared even when the button is now null; the min covers m_changed lagging
        // behind a later SetLedCount.
        m_changed[i] = 0;
        if (m_lights[i])
            m_lights[i]->Invalidate();
    }
}

void DevicePicture::HighlightKey(int index) {
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i])
            m_keys[i]->SetKeySelected(static_cast<int>(i) == index ? 1 : 0);
    }
}

} // namespace zorvek
