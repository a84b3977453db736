#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The program's presence on the D-Bus session bus: single instance, and the
// messages other programs send to the running instance (game events, the
// lighting-control request, the device query, installer reports, music data)
// plus the lighting-control announcement it sends them. Also follows logind's
// PrepareForSleep on the system bus for suspend and resume.
//
// Threading: construct, use and destroy a CAppBus on the thread that runs the
// Qt event loop (a QCoreApplication or QApplication must exist before
// ClaimSingleInstance). Every callback below runs on that thread, from the
// event loop, never from inside ClaimSingleInstance or AnnounceLightControl.
// A callback that is not set makes its message do nothing.
//
// The interface is documented in resources/dbus/io.zorvek.Z8Pro1.xml.
namespace zorvek::bus {

// Well-known name, object path and interface of the running instance.
inline constexpr const char* kServiceName = "io.zorvek.Z8Pro";
inline constexpr const char* kObjectPath = "/io/zorvek/Z8Pro";
inline constexpr const char* kInterfaceName = "io.zorvek.Z8Pro1";

// The device-query answer: 256 32-bit values (1024 bytes).
inline constexpr std::size_t kDeviceQueryValues = 256;
// The music data a message carries at most; longer blocks are cut to this
// length, shorter ones filled with zeros, so a callback always receives
// exactly this many values.
inline constexpr std::size_t kSpectrumValues = 500;
inline constexpr std::size_t kLevelValues = 6;

class CAppBusPrivate;

class CAppBus {
public:
    CAppBus();
    ~CAppBus();
    CAppBus(const CAppBus&) = delete;
    CAppBus& operator=(const CAppBus&) = delete;

    // Claims the single instance. Returns true when this process is the first
    // instance: it then holds the lock file "zorvek-z8pro.lock" (in
    // $XDG_RUNTIME_DIR, else in the configuration folder) and, when there is a
    // session bus, owns kServiceName and serves the interface until destroyed.
    // Returns false when another instance runs: when that one is on the
    // session bus it has been asked to come forward (its OnActivate runs);
    // the caller should exit with 0. Without a session bus the lock file
    // alone decides. Calling it again after a success returns true.
    bool ClaimSingleInstance();

    // True when the interface is served on the session bus (false with the
    // lock-file fallback and before a successful claim).
    bool IsOnSessionBus() const;

    // Broadcasts the lighting-control announcement: on = true when the
    // program takes the lighting (at start-up), false when the user releases
    // it. Does nothing unless the interface is served on the session bus.
    void AnnounceLightControl(bool on);

    // Another instance (or "zorvekctl send activate") asks the window to come
    // forward.
    std::function<void()> OnActivate;
    // "Game_Start", "Game_End", "Game_Kill" or "Game_Death" with their two
    // values (the other names are refused on the bus).
    std::function<void(const std::string& name, int32_t w, int32_t v)> OnGameEvent;
    // The colour another program gives the keyboard's game lighting (mode
    // 30): red, green and blue as it sent them (the keyboard clamps them).
    std::function<void(int32_t red, int32_t green, int32_t blue)> OnGameColour;
    // Another program takes (true) or releases (false) the lighting.
    std::function<void(bool take)> OnLightControlRequest;
    // The device query: returns the answer block. A result of another length
    // is cut or filled with zeros to kDeviceQueryValues; without a callback
    // the query fails on the bus.
    std::function<std::vector<uint32_t>()> OnDeviceQuery;
    // An installer's report for the settings window: code (1 done, 2, 3
    // failed, 4 progress) and its value.
    std::function<void(int32_t code, int32_t value)> OnInstallerReport;
    // Music data from another program: kSpectrumValues spectrum values, or
    // kLevelValues level values.
    std::function<void(const std::vector<int32_t>& values)> OnMusicSpectrum;
    std::function<void(const std::vector<int32_t>& values)> OnMusicLevels;
    // The music capture's state and the last band values, as JSON text;
    // without a callback the question fails on the bus.
    std::function<std::string()> OnMusicState;
    // logind's PrepareForSleep: true before suspend, false after resume.
    // Without a system bus (or without logind) it never runs.
    std::function<void(bool suspending)> OnSleep;

private:
    std::unique_ptr<CAppBusPrivate> d;
};

} // namespace zorvek::bus
