#pragma once

#include "devices/ControlOutcome.h"
#include "devices/keyboard/KeyboardCore.h"
#include "ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DuiLib {
class CContainerUI;
} // namespace DuiLib

namespace zorvek {

class DevicePicture; // the picture's key and light buttons

// The keyboard's page: the settings controls (polling rate, the three lock
// flags, repeat rate and delay), the custom-colour bar of lighting mode 20
// with the lights chosen on the picture, and the key layer a picked key
// belongs to. Shows the keyboard core's state in the controls and turns
// their notifications into calls of the core. Every control may be missing
// (a device object without a page still works through the core).
//
// User-interface thread only.
class KeyboardPage {
public:
    KeyboardPage(DuiLib::CContainerUI& root, DevicePicture& picture, KeyboardCore& keyboard)
        : m_root(root), m_picture(picture), m_keyboard(keyboard) {}

    // Showing the core's state.
    void Show();
    void ShowPollingRate(int option);
    void ShowLocks();
    void ShowRepeat();
    void ShowRepeatDelay(int option);
    // The custom-colour bar shows in mode 20 only; the group combo follows
    // the lighting's group.
    void ShowCustom(int mode);
    // The language keys of the texts the page sets (the label of the repeat
    // delay, the tip of the repeat test field); the toolkit translates them
    // whenever it draws them, so a change of language reaches them too.
    void ShowTexts();
    // A language key as the page's texts show it ("text_test"); the key
    // itself without that label.
    std::string Translate(const char* key);

    // The controls' effects: shown, then the core stores (and writes); the
    // write's result where the core writes.
    int OnPollingRate(int option);
    int OnLock(KeyboardCore::Lock lock, bool on);
    void OnRepeatRate(int value);
    void OnRepeatDelay(int option);
    void OnResetRepeat();

    // Lights chosen with a rubber band over the picture (their LED indexes),
    // marked on the picture.
    void TakeChosenLights();
    const std::vector<int>& ChosenLights() const { return m_chosen; }
    // The colour of the custom-colour buttons and what picking one does: the
    // chosen lights take the light colour, the others the off colour (stored
    // in the group and written); 0 for another control.
    static bool IsCustomButton(const std::string& control);
    uint32_t CustomButtonColour(const std::string& control);
    int ApplyCustomColour(const std::string& control, uint32_t argb);

    // The lighting page's view: the picture (0) or the lighting panel (1).
    void ShowView(int view);

    // The key layer keys of the picture are chosen on (0 first, 1 second).
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    // A notification of a keyboard page control; true when it was one.
    ControlOutcome HandleNotify(DuiLib::TNotifyUI& msg);

private:
    template <typename T>
    T* Control(const std::string& name);

    DuiLib::CContainerUI& m_root;
    DevicePicture& m_picture;
    KeyboardCore& m_keyboard;
    std::vector<int> m_chosen;
    int m_layer = 0;
};

} // namespace zorvek
