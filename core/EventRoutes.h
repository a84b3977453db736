#pragma once

#include <span>
#include <string_view>

// Where the main window sends each notification of its layout: by
// notification type, then by control name, or by name prefix plus a
// trailing decimal index ("color_option_3": prefix "color_option_", index 3;
// prefixes compare without regard to case). Plain data, so tests walk it.
namespace zorvek::core {

// The part of the program that owns a routed notification.
enum class RouteOwner {
    MainWindow,    // title bar, lighting-control flag, window-level actions
    DeviceStrip,   // device tabs
    DevicePage,    // page tabs of the current device
    MouseSettings, // DPI, report rate, pointer, scroll, double click
    KeyboardSettings,
    Headset,
    KeyPicture, // key buttons of the device picture and key assignment
    Recoil,
    Lighting,
    AudioLighting,
    Profiles,
    Macros,
    SkinWindow,
    SettingsWindow,
    Ignored, // routed on purpose to nothing
};

// What the main window itself does for an entry (Delegate: the owner acts
// on the current device).
enum class MainAction {
    Delegate,
    CloseToTray,
    HideWindow,
    ToggleLightControl,
    SystemCommand,
    OpenSkin,
    OpenSettings,
    OpenDesktopSettings,
    StepStrip,
    SelectDeviceTab,
    ColourSlider,
    KeyCapture, // a key-capture field takes ("setfocus") or lets go of the keyboard
};

struct RouteEntry {
    const char* type;
    const char* name;
    bool prefix; // name is a prefix followed by a decimal index
    RouteOwner owner;
    MainAction action;
};

// A control name split into prefix and trailing decimal index (-1 without
// digits, the prefix then is the whole name).
struct IndexedName {
    std::string_view prefix;
    int index = -1;
};
IndexedName SplitIndexedName(std::string_view name);

std::span<const RouteEntry> RouteTable();
// Notification types whose senders are not looked up in the table
// ("windowinit", "timer", ...) are not routed: null. Otherwise the entry of
// the exact name, else of the prefix with an index; null when none.
const RouteEntry* FindRoute(std::string_view type, std::string_view name);
const char* RouteOwnerName(RouteOwner owner);

} // namespace zorvek::core
