#pragma once

#include "core/DialogHooks.h"
#include "devices/ProfileApply.h"
#include "profiles/ProfileResult.h"

#include <functional>
#include <string>

namespace DuiLib {
class WindowImplBase;
struct TNotifyUI;
} // namespace DuiLib

namespace zorvek {
class CDeviceProfileUI;
class CVanterUSBDevice;
} // namespace zorvek

namespace zorvek::core {

// What the main window does for the profile controls of a device page: the
// confirmations, the import and export dialogs, renaming, reset, the profile
// menu, and applying a newly selected profile once the combo has been still
// for 400 ms (a one-shot timer that every further change restarts).
// User-interface thread only.
class CProfileCommands {
public:
    static constexpr int kApplyDelayMs = 400;
    static constexpr const char* kFilterText = "Profile Files(*.json)";
    static constexpr const char* kFilterPattern = "*.json;";
    static constexpr const char* kFavouritesFile = "color_option_info.config";

    // The world outside: message window, file dialogs, the window's timer.
    // Members left empty keep their defaults.
    struct Hooks : DialogHooks {
        // (Re)starts the one-shot apply timer, and stops it. Default: the
        // owner window's timer kTimerProfile on its root control; the
        // window calls OnApplyTimer when it fires.
        std::function<void(int ms)> startApplyTimer;
        std::function<void()> stopApplyTimer;
    };

    explicit CProfileCommands(DuiLib::WindowImplBase* owner = nullptr);
    void SetHooks(Hooks hooks);
    // Scale of the message windows (dots per inch).
    void SetScale(int dpi) { m_scale = dpi; }
    // Folder of the colour favourites file (default: the user data folder).
    void SetUserDataFolder(const std::string& folder) { m_userData = folder; }

    // A notification of the profile controls ("click" of the buttons,
    // "itemselect" of "device_profile_combo", "return" in the name edit) for
    // the current device. True
    // when the notification is one of them (handled or, without a device or
    // panel, dropped).
    bool HandleNotify(const DuiLib::TNotifyUI& msg, CVanterUSBDevice* device);
    // A click of a profile control by name; false for other names.
    bool OnClick(const std::string& name, CVanterUSBDevice& device);

    // The combo of device's panel changed its selection: (re)start the timer.
    void OnComboChanged(CVanterUSBDevice& device);
    // The apply timer fired: stop it and apply the last selection.
    void OnApplyTimer();
    bool IsApplyPending() const { return m_pending != nullptr; }
    // Drops a pending apply (of device, or of any device when null): the
    // device goes away.
    void CancelApply(const CVanterUSBDevice* device = nullptr);
    // Selects the panel's selected profile for the device and applies it
    // (ApplyProfile), showing the outcome's message once the writes are over;
    // then, when given, gets the outcome after it was shown.
    void ApplySelection(CVanterUSBDevice& device, ApplyDone then = nullptr);

    // Shows, once, what loading the device's profile list found: a list
    // that cannot be read (left as it is), a repair (the old list kept as
    // ".broken"), an entry given its own file.
    void ShowLoadReport(CVanterUSBDevice& device);

    // Language change for one device: default profile names of language
    // from become those of language to, in its files and on its panel.
    static profiles::ListResult ChangeLanguage(CVanterUSBDevice& device, int from, int to);

    // The profile panel of a device page; null when the page has none.
    static CDeviceProfileUI* PanelOf(CVanterUSBDevice& device);
    // text with its first "%d" replaced by value and "%%" by "%"; any other
    // '%' stays as it is (language texts are data, not format strings).
    static std::string FormatNumber(const std::string& text, int value);
    // The same with the first "%s" replaced by value.
    static std::string FormatText(const std::string& text, const std::string& value);
    // The dialogs' filter in the toolkit's "Name|pattern|" form.
    static std::string DialogFilter();

private:
    void Add(CDeviceProfileUI& panel, CVanterUSBDevice& device);
    void Delete(CDeviceProfileUI& panel, CVanterUSBDevice& device);
    void Copy(CDeviceProfileUI& panel);
    void Import(CDeviceProfileUI& panel);
    void Export(CDeviceProfileUI& panel);
    void Reset(CDeviceProfileUI& panel, CVanterUSBDevice& device);
    void SaveName(CDeviceProfileUI& panel);
    void ShowOutcome(const ApplyOutcome& outcome, CDeviceProfileUI& panel);
    // Applies the device's profile and shows the outcome on its panel when
    // the writes are over.
    void ApplyAndShow(CVanterUSBDevice& device, ApplyDone then = nullptr);
    // The name of the profile the panel has selected (empty: none).
    static std::string SelectedName(CDeviceProfileUI& panel);
    // The message of a refusal (none for kDone); path names the file a
    // refusal about a file is about.
    void ShowListRefusal(profiles::ListResult result, const std::string& path = std::string());
    // Asks to confirm key, then runs the list operation; true once it was
    // done (a refusal is shown).
    bool ConfirmAndRun(const char* key, const std::function<profiles::ListResult()>& run,
                       CDeviceProfileUI& panel);
    // Applies a pending selection at once (before another profile command).
    void FlushApply();
    void SetDefaultHooks();

    DuiLib::WindowImplBase* m_owner = nullptr;
    Hooks m_hooks;
    int m_scale = 96;
    std::string m_userData;
    CVanterUSBDevice* m_pending = nullptr; // device whose selection waits
};

} // namespace zorvek::core
