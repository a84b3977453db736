#pragma once

#include "devices/DeviceCore.h"

#include <functional>
#include <optional>
#include <string>

namespace zorvek {
class CVanterUSBDevice;
}

namespace zorvek::core {

// What the window tells the user when a change made with a control did not
// fully reach the device or its profile: a write the device did not take
// (the meaning of its result code, the same table zorvekctl prints, in the
// interface language, and that the profile keeps the change) and a save of
// the device's profile that was refused (the file it could not write and
// why). One message per failed action: the same control failing the same
// way again straight after (slider steps, keystrokes in an edit) is not told
// twice. User-interface thread only.
class CDeviceNotices {
public:
    using Show = std::function<void(const std::string& text)>;

    void SetShow(Show show) { m_show = std::move(show); }

    // Before the notification of a control is handled: refusals of earlier
    // saves are not this action's to tell.
    static void Begin(CVanterUSBDevice& device);
    // After it was handled: write is the result code of the device write it
    // made (empty when it wrote nothing).
    // A write that went to the device's writer thread (link::kResultPending)
    // is told when its result comes (ReportWrite).
    void Report(CVanterUSBDevice& device, const std::string& control, std::optional<int> write);
    // The result of a write the device's writer made for control.
    void ReportWrite(CVanterUSBDevice& device, const std::string& control, int result);

    // The texts, in the interface language.
    // A change's write failed with result; kept: the profile saved it.
    static std::string WriteFailureText(int result, bool kept, const std::string& profileName);
    // Applying a profile: its settings (or, keys, its key table) failed.
    static std::string ApplyFailureText(int result, bool keys, const std::string& profileName);
    static std::string SaveRefusalText(const DeviceCore::SaveRefusal& refusal);
    // A device that connected: its reads failed with read (1: they did not)
    // and its profile file could not be read (kDone: it could). Empty when
    // neither.
    static std::string ConnectText(int read, const DeviceCore::SaveRefusal& profile,
                                   const std::string& profileName);

private:
    struct Failure {
        const CVanterUSBDevice* device = nullptr;
        std::string control;
        int write = 0;
        profiles::ListResult save = profiles::ListResult::kDone;
        bool operator==(const Failure&) const = default;
    };

    struct Held {
        CVanterUSBDevice* device = nullptr;
        std::string control;
        DeviceCore::SaveRefusal refusal;
    };
    void Tell(CVanterUSBDevice* device, const std::string& control, std::optional<int> write,
              const DeviceCore::SaveRefusal& refusal);

    Show m_show;
    std::optional<Failure> m_last; // the failure told last, while it repeats
    std::optional<Held> m_held;    // a save refusal waiting for its action's write
};

} // namespace zorvek::core
