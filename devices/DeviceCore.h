#pragma once

#include "devices/ConfigExchange.h"
#include "devices/DeviceEvents.h"
#include "devices/DeviceLighting.h"
#include "devices/DeviceSetup.h"
#include "devices/DeviceWriter.h"
#include "devices/KeyTableRules.h"
#include "devices/MacroDownload.h"
#include "link/CDeviceLink.h"
#include "profiles/ProfileRecords.h"
#include "profiles/ProfileResult.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorvek::profiles {
class CBasicProfiledata;
} // namespace zorvek::profiles

namespace zorvek {

// The name lists of a device's page and profile: area lights, the lighting
// modes of the default data (names, visible flags and device effect codes),
// the user's custom lighting modes and the macros.
struct DeviceNameLists {
    std::vector<std::string> areas;
    std::vector<std::string> defaultLights;
    std::vector<int> defaultVisible;
    std::vector<std::string> customLights;
    std::vector<std::string> macros;
    std::vector<int> modeCodes; // device effect code per lighting mode index
};

// What every kind of device is without its page: its identity (the set-up it
// was configured with), its command link, its event side and its lighting,
// the information block and slot maps read from it, its name lists and its
// folders, and the profile operations every kind shares. No interface code:
// the command line uses a device through this alone.
//
// Threads: user-interface thread, except what DeviceLighting and
// DeviceEvents say of themselves and the atomic flags.
class DeviceCore {
public:
    // What tells the kinds apart below their pages.
    struct Traits {
        DeviceLighting::Timing lighting;
        DeviceEvents::Timing events;
        // Reachable only through an open receiver link whose wireless device
        // answers (keyboard and mouse); otherwise always reachable.
        bool reachedByReceiver = false;
        // Event codes that ask for a re-read: 0x401, and 0x402 when set.
        bool reReadOn402 = true;
        int syncDelayMs = 50;
        // The lighting mode that shows every light in the colour the user
        // gave it (the profile's "LightList"); -1: the kind has none.
        int ledColourMode = -1;
        // The active settings block a re-read reads: the distance between
        // the on-device profiles' blocks and its size (0: none).
        uint32_t settingsStride = 0;
        uint16_t settingsSize = 0;
    };

    DeviceCore() = default;
    DeviceCore(const DeviceCore&) = delete;
    DeviceCore& operator=(const DeviceCore&) = delete;

    void SetKind(int deviceType, const Traits& traits);
    const Traits& GetTraits() const { return m_traits; }

    link::CDeviceLink& Link() { return m_link; }
    const link::CDeviceLink& Link() const { return m_link; }
    DeviceLighting& Lighting() { return m_lighting; }
    const DeviceLighting& Lighting() const { return m_lighting; }
    DeviceEvents& Events() { return m_events; }
    // The settings writes: at once, or on the device's writer thread for the
    // window (DeviceWriter).
    DeviceWriter& Writer() { return m_writer; }

    // The set-up, and the values of it that change while the program runs.
    const DeviceSetup& Setup() const { return m_setup; }
    void SetSetup(const DeviceSetup& setup) { m_setup = setup; }
    void SetPageLayout(const std::string& name) { m_setup.pageLayout = name; }
    void SetKeyCount(int count) { m_setup.keyCount = count; }
    void SetLedCount(int count);
    void SetProfileId(const std::string& id) { m_setup.profileId = id; }
    void SetFolderName(const std::string& name) { m_setup.folderName = name; }
    void SetConfigName(const std::string& name) { m_setup.configName = name; }
    void SetCatalogIndex(int index) { m_setup.catalogIndex = index; }
    void SetPowerCapable(bool on) { m_setup.powerCapable = on; }
    void SetDefaultsIndex(int index) { m_setup.defaultsIndex = index; }
    // Keeps the catalog entry and takes the device type from its kind
    // (receiver kinds count as their cable kinds).
    void SetCatalogEntry(const link::InterfaceEntry& entry);
    // Clamped to 0..65535.
    void SetScreenSize(int width, int height);
    int DeviceType() const { return m_deviceType; }
    int DeviceSubType() const { return m_deviceSubType; }
    void SetDeviceSubType(int subType) { m_deviceSubType = subType; }

    // Folders of the device, each with a trailing '/'. DataFolder creates the
    // product folder and the device folder when missing.
    std::string DataFolder() const;
    std::string DefaultDataFolder() const;
    std::string DefaultProfilePath() const;

    // The command link may carry an exchange now: open, and in receiver mode
    // the wireless device answers (asked every time).
    bool LinkReachable();
    // The kind's reachability as the device tab asks it.
    bool IsReachable();
    // Entries of the device's macro list ("macro.config").
    int MacroCount() const;
    // The start of reading a key table in exchange: the information block
    // (kept), then the block size of its key count (byte 5, at most maxKeys).
    // The key count, or 0 when the block could not be read or the size was
    // refused (the exchange has failed then).
    int ReadKeyCount(ConfigExchange& exchange, int maxKeys);
    // The macro bookkeeping of the kinds with key tables. WriteMacros writes
    // the image of macroNumbers as download says (its folder and numbers are
    // filled here; the information block read is kept): WriteMacroImage's
    // result. It is made through the writer (DeviceWriter::RunHere). UsedMacros lists the macros
    // keys of range use, in key order. PruneMacroKeys gives keys bound to macros that no longer
    // exist their defaults back, stores the list in data and saves it; true when a key changed.
    int WriteMacros(MacroDownload download, const std::vector<int>& macroNumbers);
    std::vector<int> UsedMacros(const std::vector<profiles::KeyAssignment>& keys,
                                const keytable::KeyRange& range) const;
    bool PruneMacroKeys(std::vector<profiles::KeyAssignment>& keys,
                        profiles::CBasicProfiledata& data);
    // The power report (CMD_READ_POWER, 6 bytes at offset 0; byte 3 set to
    // the receiver mode); false, with power untouched, while the power query
    // is held or when the device cannot be read.
    bool ReadPower(std::array<uint8_t, 6>& power);

    // Read from the device; the writer's thread keeps what its writes read.
    std::array<uint8_t, link::kInfoBlockSize> Info() const;
    void SetInfo(const std::array<uint8_t, link::kInfoBlockSize>& info);
    std::map<int, uint8_t>& KeySlots() { return m_keySlots; } // key -> slot (none: the kind's)
    std::map<int, uint8_t>& LedSlots() { return m_ledSlots; } // LED -> slot

    // Macro names, lighting modes, area names, custom lighting names.
    void LoadNameLists(profiles::CBasicProfiledata* data);
    const DeviceNameLists& Names() const { return m_names; }

    // The profile operations of every kind, on the kind's profile data object
    // (null: the kind keeps no profile and they do nothing).
    void BindProfileFiles(profiles::CBasicProfiledata* data);
    // Binds the files, loads the name lists and the device's section of the
    // profile (of the default profile while no profile is chosen).
    void LoadProfileSection(profiles::CBasicProfiledata& data);
    std::string ProfileName(profiles::CBasicProfiledata* data) const;
    // Saves the profile file; a save that wrote nothing (a file that cannot
    // be read is never written over, a document too large to read back, a
    // full disk) is kept for TakeSaveRefusal.
    void SaveProfile(profiles::CBasicProfiledata* data);
    // The first save refused since the last call, and the file it was
    // refused for (kDone and empty when every save wrote its file).
    struct SaveRefusal {
        profiles::ListResult result = profiles::ListResult::kDone;
        std::string path;
    };
    SaveRefusal TakeSaveRefusal();
    // The profile file LoadProfileSection could not read (its section then
    // came from the default profile) since the last call; kDone and empty
    // when every load read its file.
    SaveRefusal TakeLoadRefusal();
    // The profile's lighting into the lighting state; 0 without a profile.
    int ApplyLightInfo(profiles::CBasicProfiledata* data);
    // A new lighting state, stored into the profile's record as well.
    void StoreLightState(const profiles::LightRecord& record, profiles::CBasicProfiledata* data);
    // The user's colour of one light, kept in the profile's "LightList" (made
    // as long as the lights): the light takes the colour, or goes dark when
    // it has that colour already. In memory only (SaveProfile writes it);
    // ApplyLightInfo shows it. False for a light out of range or without a
    // profile.
    bool ToggleLedColour(int led, uint8_t red, uint8_t green, uint8_t blue,
                         profiles::CBasicProfiledata* data);

    // The lighting-control state: while set the program drives the preview;
    // switching it on sends CMD_LIGHT_CONTROL to a connected keyboard.
    void SetLightControl(bool on);
    bool GetLightControl() const { return m_lightControl.load(); }
    void SetPowerQueryHold(bool on) { m_powerHold.store(on); }
    bool IsPowerQueryHold() const { return m_powerHold.load(); }

    const profiles::AudioLightRecord& AudioLight() const { return m_audioLight; }
    void SetAudioLight(const profiles::AudioLightRecord& record) { m_audioLight = record; }

    // Re-read requests of the event threads: counts one, true when code asks
    // for one (thread-safe).
    bool TakeSyncRequest(int code);

    // The active on-device settings block read ahead on another thread (the
    // tab's worker, before the re-read timer's SyncFromDevice), so that the
    // re-read on the interface thread takes it instead of waiting on the
    // device. Thread-safe.
    void ReadSettingsAhead();
    // The kinds' read of the active settings block: the block read ahead for
    // the same stride and size when there is one (taken once; a failed read
    // ahead fails exchange with its result), else a read through exchange.
    // False when the read failed.
    bool ReadActiveBlock(ConfigExchange& exchange, uint32_t stride, std::span<uint8_t> block,
                         uint8_t& active);
    // False when a block read ahead waits and a write was asked for since it
    // was read (ReadActiveBlock would read the device again).
    bool AheadCurrent() const;
    uint64_t SyncRequests() const { return m_syncRequests.load(); }

private:
    DeviceSetup m_setup;
    Traits m_traits;
    int m_deviceType = 0;
    int m_deviceSubType = 0;
    link::CDeviceLink m_link;
    DeviceLighting m_lighting;
    DeviceEvents m_events;
    DeviceWriter m_writer{m_link};
    mutable std::mutex m_infoLock;
    std::array<uint8_t, link::kInfoBlockSize> m_info{};
    std::map<int, uint8_t> m_keySlots;
    std::map<int, uint8_t> m_ledSlots;
    DeviceNameLists m_names;
    // Until a profile or the panel gives one: a red foreground on a blue
    // background (the keyboard's default profile), so that the music mode's
    // colour picker does not open on black.
    profiles::AudioLightRecord m_audioLight{0, 0, 0, 255, 255, 0, 0, 1, 1};
    std::atomic<bool> m_lightControl{true};
    std::atomic<bool> m_powerHold{false};
    std::atomic<uint64_t> m_syncRequests{0};
    SaveRefusal m_loadRefusal;
    SaveRefusal m_saveRefusal;
    struct ReadAhead {
        int result = 0;
        uint8_t active = 0;
        uint32_t stride = 0;
        uint64_t writes = 0; // DeviceWriter::Requests when it was read
        std::vector<uint8_t> block;
    };
    mutable std::mutex m_aheadLock;
    std::optional<ReadAhead> m_ahead;
};

} // namespace zorvek
