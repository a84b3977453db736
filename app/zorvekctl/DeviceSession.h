#pragma once

#include "app/zorvekctl/CliContext.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace zorvek {
class CVanterHS6533Device;
class CVanterMouseDevice;
class CVanterUSBDevice;
} // namespace zorvek

namespace zorvek::cli {

// One device object for a zorvekctl command, built and read as the window
// builds and reads it, but without a page: the device named by --device (on
// its cable, else through its receiver), its catalog and layout rows, the
// selected profile of its data folder (a list with one default profile is
// created when there is none), its command channel, the screen size of
// --screen (when not given, the primary screen's; 0 x 0 without a display), and the device read
// back (information block, key table, profile, on-device settings; the pad and the headset
// their settings block). No lighting thread and no event thread run.
//
// Every exchange of the device object asks a receiver first whether the
// wireless device answers; the session adds nothing of its own on the wire
// beyond the interface scan. Not thread-safe.
class DeviceSession {
public:
    DeviceSession() = default;
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Finds, builds, opens and reads the device. Returns kExitOk, or the exit
    // status after printing why: kExitUsage for a device class the command
    // does not take (classes: the ones it takes; the mouse when empty),
    // kExitNoDevice when none is present or it cannot be opened, kExitFailed
    // when it does not answer.
    int Open(const CliContext& context, std::initializer_list<const char*> classes = {});
    // Closes the command channels and releases the device object (also done
    // by the destructor).
    void Close();

    CVanterUSBDevice& Device() { return *m_device; }
    // The mouse, or null for another device class.
    CVanterMouseDevice* Mouse() { return m_mouse; }
    // The headset, or null for another device class.
    CVanterHS6533Device* Headset() { return m_headset; }
    bool ThroughReceiver() const { return m_receiver; }
    // What the user calls the device in messages ("mouse").
    const std::string& Name() const { return m_name; }

private:
    int Find(const CliContext& context, std::initializer_list<const char*> classes, int& commandRow,
             std::string& path);
    void Build(const CliContext& context, int commandRow);
    int OpenChannel(const CliContext& context, int commandRow, const std::string& path);
    int Read();
    int ReadLightBlock();
    void WarnUnreadableProfile();

    std::unique_ptr<CVanterUSBDevice> m_device;
    CVanterMouseDevice* m_mouse = nullptr;
    CVanterHS6533Device* m_headset = nullptr;
    std::string m_name;
    bool m_receiver = false;
};

} // namespace zorvek::cli
