#pragma once

#include <cstdint>

// Window messages of the main window (its HandleMessage numbers).
namespace zorvek::core::msg {

// Device manager.
inline constexpr uint32_t kInterfaceArrived = 0xC12; // wParam live index
inline constexpr uint32_t kInterfaceRemoved = 0xC13; // wParam live index
inline constexpr uint32_t kReachability = 0xD03;     // wParam tab index, lParam 1/0
// Devices. lParam: the device object that sent it.
inline constexpr uint32_t kDeviceProfile = 0xD00;   // wParam the active on-device profile
inline constexpr uint32_t kDevicePower = 0xD01;     // wParam byte 4 of the power report
inline constexpr uint32_t kDeviceConnected = 0xD04; // a connect with something to tell
inline constexpr uint32_t kDeviceWritten = 0xD05;   // wParam a write's result, lParam the device
// The product-name message: the first scan pass is over, or another start of
// the program asks this one to come forward.
inline constexpr uint32_t kProductName = 0xC001;
// Other programs (reached through the session bus).
inline constexpr uint32_t kLightControlRequest = 0xC017; // wParam 1, lParam 1 take / 0 release
inline constexpr uint32_t kDeviceQuery = 0xC018;
// Application messages.
inline constexpr uint32_t kSettingProgress = 0xC00;
inline constexpr uint32_t kLanguageChanged = 0xC11; // wParam language id
inline constexpr uint32_t kOpenSettings = 0xC15;
inline constexpr uint32_t kClearUpdateMark = 0xC16;
inline constexpr uint32_t kNothing = 0xD02;
inline constexpr uint32_t kTrayCallback = 0x401;
inline constexpr uint32_t kHook = 0x41E; // wParam 1 install, 0 remove
// Power events (wParam of kPowerBroadcast).
inline constexpr uint32_t kPowerBroadcast = 0x0218;
inline constexpr uintptr_t kPowerSuspend = 4;
inline constexpr uintptr_t kPowerResume = 18;
// Activation and hover of the window (wParam 1 in, 0 out).
inline constexpr uint32_t kActivate = 0x0006;
inline constexpr uint32_t kMouseHover = 0x02A1;
inline constexpr uint32_t kDisplayChange = 0x007E;

// Timers of the main window (on its root control).
inline constexpr int kTimerScaling = 1011;
inline constexpr int kTimerTrayMenu = 1032;
inline constexpr int kTimerProfile = 1055;
inline constexpr int kTimerGameEvent = 1066;
inline constexpr int kTimerMusicCapture = 1077; // the capture follows its listeners, every second

} // namespace zorvek::core::msg
