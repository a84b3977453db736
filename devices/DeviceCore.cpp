/*
 * Implements the core every device kind shares: set-up values, folders under the user data and
 * resource directories, reachability checks, short link reads wrapped in ConfigExchange, macro
 * bookkeeping, profile load and save bookkeeping, and the lighting state kept with the profile.
 * The information block and the read-ahead settings block each have their own mutex, because the
 * writer's thread and a worker touch them while the interface thread uses them. A block read ahead
 * is stamped with the writer's request count, and ReadActiveBlock uses it only if no write was
 * requested since. Load and save refusals wait until TakeLoadRefusal or TakeSaveRefusal collects
 * them.
 */
#include "devices/DeviceCore.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "devices/ConfigExchange.h"
#include "devices/SettingsBlockIo.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/CMacroList.h"
#include "profiles/LightModeList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace zorvek {

namespace {

constexpr const char* kCategory = "device";

} // namespace

void DeviceCore::SetKind(int deviceType, const Traits& traits) {
    // The kind's timing is handed on to the lighting and event sides here, so they follow whatever
    // kind is set last.
    m_deviceType = deviceType;
    m_traits = traits;
    m_lighting.SetTiming(traits.lighting);
    m_events.SetTiming(traits.events);
}

void DeviceCore::SetLedCount(int count) {
    // A negative count becomes 0, and the lighting is given the clamped value, so the two always
    // agree.
    m_setup.ledCount = std::max(count, 0);
    m_lighting.SetLedCount(m_setup.ledCount);
}

void DeviceCore::SetCatalogEntry(const link::InterfaceEntry& entry) {
    m_setup.entry = entry;
    // Receiver kinds map to their cable kinds, so type checks such as the keyboard test in
    // SetLightControl also match a receiver keyboard.
    switch (entry.kind) {
    case link::kKindMouseReceiver:
        m_deviceType = link::kKindMouse;
        break;
    case link::kKindKeyboardReceiver:
        m_deviceType = link::kKindKeyboard;
        break;
    default:
        m_deviceType = entry.kind;
        break;
    }
}

void DeviceCore::SetScreenSize(int width, int height) {
    // Keeps each side within 16 bits: 70000 becomes 65535 and -5 becomes 0.
    m_setup.screenWidth = std::clamp(width, 0, 0xFFFF);
    m_setup.screenHeight = std::clamp(height, 0, 0xFFFF);
}

// ---------------------------------------------------------------- folders

std::string DeviceCore::DataFolder() const {
    std::string folder = paths::Join(paths::UserDataDir(), m_setup.folderName);
    std::error_code error;
    // A creation failure is only logged; the path is still returned, and any error shows up later
    // when a file in it is opened.
    std::filesystem::create_directories(folder, error);
    if (error)
        ZLOG_WARN(kCategory, "cannot create %s: %s", folder.c_str(), error.message().c_str());
    // The trailing '/' lets callers append file names directly, as LoadNameLists does with
    // "macro.config".
    return folder + "/";
}

std::string DeviceCore::DefaultDataFolder() const {
    return paths::Join(paths::ResourceDir(), "DefaultData") + "/";
}

std::string DeviceCore::DefaultProfilePath() const {
    return DefaultDataFolder() + m_setup.folderName + ".Json";
}

// ----------------------------------------------------------- reachability

bool DeviceCore::LinkReachable() {
    // Queries the wireless device on every call, even for kinds that IsReachable treats as always
    // reachable.
    return m_link.IsOpen() && m_link.QueryWireless();
}

bool DeviceCore::IsReachable() {
    // Kinds not reached through a receiver count as reachable without any I/O.
    if (!m_traits.reachedByReceiver)
        return true;
    return m_link.IsOpen() && m_link.IsReceiverMode() && m_link.QueryWireless();
}

int DeviceCore::MacroCount() const {
    // The macro list is reloaded from disk on every call, so UsedMacros and PruneMacroKeys each
    // pay for that read.
    profiles::CMacroList list;
    list.SetMacroFolder(DataFolder());
    list.LoadMacroList();
    return static_cast<int>(list.Entries().size());
}

bool DeviceCore::ReadPower(std::array<uint8_t, 6>& power) {
    // While the hold is set, nothing at all is sent to the device.
    if (IsPowerQueryHold())
        return false;
    ConfigExchange exchange(m_link, ConfigExchange::Kind::Plain);
    // The reply goes into a local buffer, so power is left untouched when the read fails.
    std::array<uint8_t, 6> read{};
    if (!exchange.Run(
            [&](link::CDeviceLink& l) { return l.ReadPower(read.data(), read.size(), 0); }))
        return false;
    // Whatever the device sent in byte 3 is replaced with the link's receiver-mode flag.
    read[3] = m_link.IsReceiverMode() ? 1 : 0;
    power = read;
    return true;
}

int DeviceCore::ReadKeyCount(ConfigExchange& exchange, int maxKeys) {
    InfoBlock info{};
    if (!exchange.Run([&](link::CDeviceLink& l) { return l.ReadInfo(info.data()); }))
        return 0;
    // The block is kept before the count is checked, so it is stored even when the size is then
    // refused.
    SetInfo(info);
    int keys = std::min<int>(info[5], maxKeys);
    // Three bytes per key: 20 keys ask for a block size of 60. A zero count or a refused size
    // fails the exchange, so its later Run calls do nothing.
    if (keys > 0 && m_link.SetBlockSize(static_cast<uint16_t>(keys * 3)))
        return keys;
    exchange.Fail();
    return 0;
}

std::array<uint8_t, link::kInfoBlockSize> DeviceCore::Info() const {
    // Returns a copy taken under the lock, so a caller never sees a block half-written by another
    // thread.
    std::lock_guard<std::mutex> lock(m_infoLock);
    return m_info;
}

void DeviceCore::SetInfo(const std::array<uint8_t, link::kInfoBlockSize>& info) {
    std::lock_guard<std::mutex> lock(m_infoLock);
    m_info = info;
}

int DeviceCore::WriteMacros(MacroDownload download, const std::vector<int>& macroNumbers) {
    // Any folder or numbers the caller put in download are overwritten here.
    download.dataFolder = DataFolder();
    download.macroNumbers = macroNumbers;
    // download is captured by value. The information block is copied in, possibly changed by
    // WriteMacroImage, and stored back under the lock.
    return m_writer.RunHere([this, download](link::CDeviceLink& link) {
        InfoBlock info = Info();
        int result = WriteMacroImage(link, download, info);
        SetInfo(info);
        return result;
    });
}

std::vector<int> DeviceCore::UsedMacros(const std::vector<profiles::KeyAssignment>& keys,
                                        const keytable::KeyRange& range) const {
    return keytable::UsedMacros(m_keySlots, keys, MacroCount(), range);
}

bool DeviceCore::PruneMacroKeys(std::vector<profiles::KeyAssignment>& keys,
                                profiles::CBasicProfiledata& data) {
    // When no key changed, neither the data nor the file is touched.
    if (!keytable::PruneMacroKeys(keys, MacroCount()))
        return false;
    data.SetKeyList(keys);
    SaveProfile(&data);
    return true;
}

// ------------------------------------------------------------ name lists

void DeviceCore::LoadNameLists(profiles::CBasicProfiledata* data) {
    std::string folder = DataFolder();
    m_names.macros = profiles::CMacroList::ReadMacroNames(folder + "macro.config");
    std::string defaults = DefaultDataFolder() + "default_light.json";
    profiles::LightModeList modes;
    // The lighting modes and area names both come from the same defaults file, chosen by
    // defaultsIndex.
    modes.Load(defaults, m_setup.defaultsIndex);
    m_names.defaultLights = modes.Names();
    m_names.defaultVisible = modes.Visible();
    m_names.modeCodes = modes.Codes();
    m_names.areas = profiles::LoadAreaLightNames(defaults, m_setup.defaultsIndex);
    // Without profile data, the custom lighting names are left as they were.
    if (data) {
        if (!data->GetLightConfigPath().empty())
            data->LoadLightConfig(data->GetLightConfigPath());
        data->GetUserLightNames(m_names.customLights);
    }
}

// --------------------------------------------------------------- profile

void DeviceCore::BindProfileFiles(profiles::CBasicProfiledata* data) {
    if (!data)
        return;
    std::string folder = DataFolder();
    data->SetDefaultProfilePath(DefaultProfilePath());
    // Without a profile id the profile path is not touched, and LoadProfileSection falls back to
    // the default profile while that path is empty.
    if (!m_setup.profileId.empty())
        data->SetProfilePath(folder + m_setup.profileId + ".Json");
    data->SetLightConfigPath(folder + m_setup.configName + ".config");
}

void DeviceCore::LoadProfileSection(profiles::CBasicProfiledata& data) {
    BindProfileFiles(&data);
    LoadNameLists(&data);
    const std::string& path =
        data.GetProfilePath().empty() ? data.GetDefaultProfilePath() : data.GetProfilePath();
    data.LoadDeviceSection(path);
    // Every failed load overwrites the kept load refusal, so the last one is reported; a save
    // refusal keeps the first instead.
    if (data.LastLoadResult() != profiles::ListResult::kDone) {
        ZLOG_WARN(kCategory, "cannot read %s: %s; the default profile's values are used",
                  path.c_str(), profiles::ListResultText(data.LastLoadResult()));
        m_loadRefusal = {data.LastLoadResult(), path};
    }
}

std::string DeviceCore::ProfileName(profiles::CBasicProfiledata* data) const {
    // An empty name is returned when there is no profile file to read.
    if (!data || data->GetProfilePath().empty())
        return {};
    Json::Value root = json::LoadJsonFile(data->GetProfilePath());
    return json::AsString(json::Member(root, "profilename"));
}

void DeviceCore::SaveProfile(profiles::CBasicProfiledata* data) {
    // Returns early when no data is given, when there is no path (so no save is attempted), or
    // when the save succeeds.
    if (!data || data->GetProfilePath().empty() || data->Save())
        return;
    profiles::ListResult result = data->LastSaveResult();
    ZLOG_WARN(kCategory, "cannot save %s: %s", data->GetProfilePath().c_str(),
              profiles::ListResultText(result));
    // Only the first refusal is kept until TakeSaveRefusal resets it to kDone.
    if (m_saveRefusal.result == profiles::ListResult::kDone)
        m_saveRefusal = {result, data->GetProfilePath()};
}

DeviceCore::SaveRefusal DeviceCore::TakeSaveRefusal() {
    // The refusal is returned and reset in one step, so each one is reported once.
    return std::exchange(m_saveRefusal, SaveRefusal{});
}

DeviceCore::SaveRefusal DeviceCore::TakeLoadRefusal() {
    return std::exchange(m_loadRefusal, SaveRefusal{});
}

// Takes the profile's lighting into the lighting state; a new mode starts
// its reactive effects afresh. The custom effect list and the per-LED
// colours follow the profile.
int DeviceCore::ApplyLightInfo(profiles::CBasicProfiledata* data) {
    if (!data)
        return 0;
    m_lighting.TakeProfileLighting(data->GetLightInfo(), data->GetCustomEffectSteps(),
                                   data->GetLightList());
    return 1;
}

void DeviceCore::StoreLightState(const profiles::LightRecord& record,
                                 profiles::CBasicProfiledata* data) {
    // The lighting state changes even without a profile.
    m_lighting.SetRecord(record);
    if (data)
        data->SetLightInfo(record);
}

bool DeviceCore::ToggleLedColour(int led, uint8_t red, uint8_t green, uint8_t blue,
                                 profiles::CBasicProfiledata* data) {
    // Valid lights run from 0 to ledCount - 1.
    if (!data || led < 0 || led >= m_setup.ledCount)
        return false;
    std::vector<profiles::LightListEntry> list = data->GetLightList();
    // A short list is padded with default entries up to ledCount; a longer list keeps its extra
    // entries.
    if (list.size() < static_cast<size_t>(m_setup.ledCount))
        list.resize(static_cast<size_t>(m_setup.ledCount));
    profiles::LightListEntry& entry = list[static_cast<size_t>(led)];
    // Toggle: a present light that already has this exact colour is cleared (goes dark), and the
    // next call with the same colour sets it again.
    bool same = entry.present && entry.red == red && entry.green == green && entry.blue == blue;
    // Clearing the entry first means a dark light is a fully default entry, and a lit one carries
    // no stale fields.
    entry = {};
    if (!same) {
        // The light's own brightness is full; the lighting's brightness
        // step scales every light alike.
        entry.mode = static_cast<uint8_t>(std::max(m_traits.ledColourMode, 0));
        entry.brightness = 4;
        entry.red = red;
        entry.green = green;
        entry.blue = blue;
        entry.present = 1;
    }
    data->SetLightList(list);
    return true;
}

void DeviceCore::SetLightControl(bool on) {
    // The flag is stored either way; the command is sent only when switching on a keyboard with an
    // open link.
    m_lightControl.store(on);
    if (on && m_deviceType == link::kKindKeyboard && m_link.IsOpen())
        m_link.LightControl();
}

bool DeviceCore::TakeSyncRequest(int code) {
    // 0x401 is always counted, and 0x402 only with reReadOn402; any other code returns false
    // without counting.
    if (code != 0x401 && !(code == 0x402 && m_traits.reReadOn402))
        return false;
    m_syncRequests.fetch_add(1);
    return true;
}

void DeviceCore::ReadSettingsAhead() {
    // A kind with no settings block reads nothing and leaves any earlier read-ahead in place.
    if (m_traits.settingsStride == 0 || m_traits.settingsSize == 0)
        return;
    ReadAhead ahead;
    ahead.result = link::kResultOk;
    ahead.stride = m_traits.settingsStride;
    ahead.block.resize(m_traits.settingsSize);
    // The write count is taken before the read, so a write requested during the read marks the
    // block stale.
    ahead.writes = m_writer.Requests();
    ConfigExchange exchange(m_link, ConfigExchange::Kind::Plain);
    if (!settings::ReadActiveBlock(exchange, ahead.stride, ahead.block, ahead.active))
        ahead.result = exchange.Result();
    std::lock_guard<std::mutex> lock(m_aheadLock);
    // Replaces any block still waiting from an earlier read-ahead.
    m_ahead = std::move(ahead);
}

bool DeviceCore::AheadCurrent() const {
    std::lock_guard<std::mutex> lock(m_aheadLock);
    // Also true when nothing is waiting.
    return !m_ahead || m_ahead->writes == m_writer.Requests();
}

bool DeviceCore::ReadActiveBlock(ConfigExchange& exchange, uint32_t stride,
                                 std::span<uint8_t> block, uint8_t& active) {
    std::optional<ReadAhead> ahead;
    {
        std::lock_guard<std::mutex> lock(m_aheadLock);
        // The block is taken out under the lock, so it is used at most once; a block that does not
        // match is simply dropped.
        ahead.swap(m_ahead);
    }
    // A block read before a write was asked for may be older than the
    // device's: read it again.
    if (!ahead || ahead->stride != stride || ahead->block.size() != block.size() ||
        ahead->writes != m_writer.Requests())
        return settings::ReadActiveBlock(exchange, stride, block, active);
    // A failed read-ahead fails the exchange with its stored result, without any device I/O.
    if (ahead->result != link::kResultOk) {
        exchange.Fail(ahead->result);
        return false;
    }
    // The sizes were checked equal above, so the copy fills block exactly.
    std::copy(ahead->block.begin(), ahead->block.end(), block.begin());
    active = ahead->active;
    return true;
}

} // namespace zorvek
