#pragma once

#include "devices/CDeviceThread.h"
#include "link/CDeviceLink.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace zorvek {

// The event side of a device: a second link used only for its two channels
// (the wired event channel and the receiver event channel), on which the
// device sends unsolicited event reports, and one thread per open channel
// that reads them and hands each event code to the device.
class DeviceEvents {
public:
    struct Timing {
        int stopBoundMs = 500;
        const char* exitTrace = "MS 设备同步线程设定退出";
    };
    // code is the event report's 16-bit code; receiver tells the channel.
    // Runs on the event thread.
    using Handler = std::function<void(int code, bool receiver)>;

    DeviceEvents() = default;
    ~DeviceEvents();
    DeviceEvents(const DeviceEvents&) = delete;
    DeviceEvents& operator=(const DeviceEvents&) = delete;

    void SetTiming(const Timing& timing) { m_timing = timing; }
    // Set before the first channel opens.
    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    link::CDeviceLink& Link() { return m_link; }

    // Opens the channel of an attachment kind (receiver kinds 6 and 9 use the
    // receiver event channel, the others the wired one) and starts its
    // thread; false when that channel is already open or cannot be opened.
    bool Open(const std::string& path, int kind);
    // Closes the channel (which ends a waiting read) and stops its thread.
    void Close(int kind);
    void CloseAll();
    bool IsOpen(int kind);

private:
    static bool IsReceiver(int kind);
    link::CHidChannel& Channel(bool receiver);
    CDeviceThread& Thread(bool receiver) { return receiver ? m_receiverThread : m_wiredThread; }
    void Loop(CDeviceThread& thread, link::CHidChannel& channel);
    static int EventCodeOf(link::CHidChannel& channel);

    Timing m_timing;
    Handler m_handler;
    link::CDeviceLink m_link;
    CDeviceThread m_wiredThread;
    CDeviceThread m_receiverThread;
};

} // namespace zorvek
