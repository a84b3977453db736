#include "core/CDeviceNotices.h"

#include "common/Log.h"
#include "core/MessageFormat.h"
#include "devices/CVanterUSBDevice.h"
#include "link/LinkResult.h"
#include "ui/CResourceManager.h"

namespace zorvek::core {
namespace {

constexpr const char* kWriteFailedKey = "device_write_failed_text";
constexpr const char* kKeptKey = "device_change_kept_text";
constexpr const char* kApplySettingsKey = "device_apply_settings_failed_text";
constexpr const char* kApplyKeysKey = "device_apply_keys_failed_text";
constexpr const char* kSaveRefusedKey = "device_save_refused_text";
constexpr const char* kReadFailedKey = "device_read_failed_text";
constexpr const char* kProfileUnreadableKey = "device_profile_unreadable_text";

std::string Text(const char* key) {
    return DuiLib::CResourceManager::GetInstance().GetText(key);
}

// The meaning of a result code in the interface language, and the code.
std::vector<std::string> Meaning(int result) {
    return {Text(link::ResultKey(result)), std::to_string(result)};
}

} // namespace

void CDeviceNotices::Begin(CVanterUSBDevice& device) {
    device.Core().TakeSaveRefusal();
}

void CDeviceNotices::Report(CVanterUSBDevice& device, const std::string& control,
                            std::optional<int> write) {
    DeviceCore::SaveRefusal refusal = device.Core().TakeSaveRefusal();
    if (write && *write == link::kResultPending) {
        // The write tells its outcome when it is made, with the refusal of
        // its save; a refusal still held for another action is told now.
        if (m_held)
            Tell(m_held->device, m_held->control, std::nullopt, m_held->refusal);
        m_held.reset();
        if (refusal.result != profiles::ListResult::kDone)
            m_held = Held{&device, control, refusal};
        return;
    }
    Tell(&device, control, write, refusal);
}

void CDeviceNotices::ReportWrite(CVanterUSBDevice& device, const std::string& control, int result) {
    DeviceCore::SaveRefusal refusal;
    if (m_held && m_held->device == &device && m_held->control == control) {
        refusal = m_held->refusal;
        m_held.reset();
    }
    Tell(&device, control, result, refusal);
}

// The device is looked at only for a failed write (a held refusal's device
// may be gone by the time it is told).
void CDeviceNotices::Tell(CVanterUSBDevice* device, const std::string& control,
                          std::optional<int> write, const DeviceCore::SaveRefusal& refusal) {
    bool writeFailed = device && write && *write != link::kResultOk;
    if (!writeFailed && refusal.result == profiles::ListResult::kDone) {
        m_last.reset();
        return;
    }
    Failure failure{device, control, writeFailed ? *write : link::kResultOk, refusal.result};
    if (m_last == failure)
        return;
    m_last = failure;
    bool saved = refusal.result == profiles::ListResult::kDone;
    std::string text;
    if (writeFailed) {
        // A kind that keeps no profile yet keeps nothing to write later.
        bool kept = saved && device->ProfileData() != nullptr;
        ZLOG_WARN("device", "%s: write failed: %s (%d)", control.c_str(),
                  link::ResultMeaning(*write), *write);
        text = WriteFailureText(*write, kept, device->GetProfileName());
    }
    if (!saved)
        text += (text.empty() ? "" : "\n\n") + SaveRefusalText(refusal);
    if (m_show)
        m_show(text);
}

std::string CDeviceNotices::WriteFailureText(int result, bool kept,
                                             const std::string& profileName) {
    std::string text = FormatWith(Text(kWriteFailedKey), 's', Meaning(result));
    if (kept)
        text += "\n" + FormatWith(Text(kKeptKey), 's', {profileName});
    return text;
}

std::string CDeviceNotices::ApplyFailureText(int result, bool keys,
                                             const std::string& profileName) {
    std::vector<std::string> values = Meaning(result);
    values.insert(values.begin(), profileName);
    return FormatWith(Text(keys ? kApplyKeysKey : kApplySettingsKey), 's', values);
}

std::string CDeviceNotices::SaveRefusalText(const DeviceCore::SaveRefusal& refusal) {
    return FormatWith(Text(kSaveRefusedKey), 's',
                      {Text(profiles::ListResultKey(refusal.result)), refusal.path});
}

std::string CDeviceNotices::ConnectText(int read, const DeviceCore::SaveRefusal& profile,
                                        const std::string& profileName) {
    std::string text;
    if (read != link::kResultOk) {
        std::vector<std::string> values = Meaning(read);
        values.push_back(profileName);
        text = FormatWith(Text(kReadFailedKey), 's', values);
    }
    if (profile.result != profiles::ListResult::kDone) {
        text += (text.empty() ? "" : "\n\n") +
                FormatWith(Text(kProfileUnreadableKey), 's',
                           {Text(profiles::ListResultKey(profile.result)), profile.path});
    }
    return text;
}

} // namespace zorvek::core
