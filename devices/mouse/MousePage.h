#pragma once

#include "devices/ControlOutcome.h"
#include "devices/LightingEngine.h"
#include "devices/mouse/MouseCore.h"
#include "ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DuiLib {
class CContainerUI;
class CControlUI;
} // namespace DuiLib

namespace zorvek {

class CDeviceKeyButtonUI;
class DevicePicture;

// The mouse's page: finds the controls of the DPI stages, the report rate
// and the system settings, shows the mouse core's state in them and turns
// their notifications into calls of the core. Every control may be missing
// (a device object without a page still works through the core).
//
// User-interface thread only.
class MousePage {
public:
    MousePage(DuiLib::CContainerUI& root, DevicePicture& picture, MouseCore& mouse)
        : m_root(root), m_picture(picture), m_mouse(mouse) {}

    // Binds the extra light buttons and the logo button of the picture's
    // panel (null: none).
    void Bind(DuiLib::CControlUI* selectPanel);
    void SetLogoLedIndex(int index) { m_logoLedIndex = index; }
    int GetLogoLedIndex() const { return m_logoLedIndex; }
    // Paints the extra light buttons and the logo button with their LEDs.
    void PaintExtras(const DeviceLighting& lighting);

    // Showing the core's state.
    void Show();
    void ShowDpiRanges();
    void ShowSettingsPage(int page);
    void ShowDpiStage(int index, int value);
    void ShowActiveStage(int active);
    void ShowReportRate(int stage);
    void ShowScroll(bool byPage, int lines);
    void SetDpiEnabled(int index, bool on);
    void SetDpiColour(int index, uint32_t argb);

    // Reading the controls (the core's values where the page lacks them).
    int ReadDpiEdit(int index);
    bool IsDpiEnabled(int index);
    uint32_t GetDpiColour(int index);
    // Value and maximum of the pointer, scroll and double-click controls
    // (0 when the page lacks them).
    int GetPointerSpeed(int* maximum = nullptr);
    bool GetPointerPrecision();
    int GetScrollSpeed(int* maximum = nullptr);
    int GetDoubleClick(int* maximum = nullptr);

    // The controls' effects: shown, then the core stores (and writes); the
    // write's result where the core writes.
    void OnDpiMoving(int stage, int sliderValue);
    int OnDpiValueChanged(int stage, int sliderValue);
    int OnDpiEditDone(int stage);
    int OnDpiEnabled(int stage, bool on);
    // Selecting a stage also takes every slider's value into its stage.
    int OnDpiSelected(int stage);
    int OnReportRate(int stage);
    void OnPointerSpeed(int value);
    void OnPointerPrecision(bool on);
    void OnScrollSpeed(int lines);
    void OnScrollByPage(bool byPage, int lines);
    void OnDoubleClick(int value);
    // The colour palette's choice for stage n: shown, stored and written.
    int ApplyDpiColour(int stage, uint32_t argb);
    // The free-standing DPI slider and edit mirror each other (nothing
    // stored).
    void MirrorFreeSlider(int index);
    void MirrorFreeEdit(int index);

    // A notification of a mouse page control: handled when it was one
    // ("DPI_color_option_" clicks belong to the colour palette: see
    // DpiColourStage), with the result of the settings write it made.
    ControlOutcome HandleNotify(DuiLib::TNotifyUI& msg);
    // The stage of a "DPI_color_option_" control name, -1 for other names.
    static int DpiColourStage(const std::string& control);

private:
    template <typename T>
    T* Control(const char* name);
    template <typename T>
    T* Control(const char* prefix, int index);
    void ApplyLastEnabledRule();

    DuiLib::CContainerUI& m_root;
    DevicePicture& m_picture;
    MouseCore& m_mouse;
    std::vector<CDeviceKeyButtonUI*> m_extraLights;
    CDeviceKeyButtonUI* m_logoButton = nullptr;
    int m_logoLedIndex = -1;
    LedColour m_led{}; // scratch for painting
};

} // namespace zorvek
