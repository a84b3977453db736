/*
 * Opens and closes a device link's two event channels, wired and receiver, with one reading thread
 * per channel, and turns each input report into an event code for the handler. Open and Close pick
 * the channel and thread from the attachment kind. They change the link's mode or open flag under
 * its transfer lock and start or stop the thread. Loop reads with no timeout, so only closing the
 * channel ends a waiting read; that is why Close closes before it stops the thread.
 */
#include "devices/DeviceEvents.h"

#include "common/Log.h"
#include "common/ThreadName.h"
#include "link/DeviceCatalog.h"

#include <vector>

namespace zorvek {

namespace {

constexpr const char* kCategory = "device";
// Idle wait while the channel is not open; a true result from WaitFor means a stop was requested.
constexpr auto kIdlePass = std::chrono::milliseconds(100);
constexpr size_t kEventBufferSize = 1024;

} // namespace

DeviceEvents::~DeviceEvents() {
    // Stops both threads, each within the stop bound, before the link and threads that Loop uses
    // are destroyed.
    CloseAll();
}

bool DeviceEvents::IsReceiver(int kind) {
    return link::DeviceCatalog::IsReceiverKind(static_cast<uint16_t>(kind));
}

link::CHidChannel& DeviceEvents::Channel(bool receiver) {
    return receiver ? m_link.ReceiverChannel() : m_link.WiredChannel();
}

bool DeviceEvents::Open(const std::string& path, int kind) {
    bool receiver = IsReceiver(kind);
    link::CHidChannel& channel = Channel(receiver);
    CDeviceThread& thread = Thread(receiver);
    // An open channel is refused, not reopened, so a second Open for the same kind returns false
    // and leaves its running thread alone.
    if (channel.IsOpen())
        return false;
    // A thread left from a channel closed elsewhere ends before the channel
    // changes under it.
    thread.Stop(m_timing.stopBoundMs);
    {
        std::lock_guard<std::mutex> lock(m_link.TransferLock());
        if (!channel.Open(path, true, true))
            return false;
        // Receiver kinds switch the link into receiver mode and wired kinds mark it open; Close
        // undoes each under the same lock.
        if (receiver)
            m_link.SetMode(link::kModeReceiver);
        else
            m_link.SetOpen(true);
    }
    // The thread starts only after the channel opened; the lambda holds the channel by reference,
    // a member of m_link.
    thread.Start([this, &channel](CDeviceThread& t) { Loop(t, channel); });
    return true;
}

void DeviceEvents::Close(int kind) {
    bool receiver = IsReceiver(kind);
    link::CHidChannel& channel = Channel(receiver);
    // The read waits without limit: closing the channel ends it, then the
    // thread sees its stop request.
    channel.Close();
    Thread(receiver).Stop(m_timing.stopBoundMs, [&channel] { channel.Close(); });
    std::lock_guard<std::mutex> lock(m_link.TransferLock());
    if (receiver)
        m_link.SetMode(link::kModeWired);
    else
        m_link.SetOpen(false);
}

void DeviceEvents::CloseAll() {
    // Close also runs for a channel that is not open: it still stops that thread and resets the
    // link's mode or open flag.
    Close(link::kKindMouse);
    Close(link::kKindMouseReceiver);
}

bool DeviceEvents::IsOpen(int kind) {
    return Channel(IsReceiver(kind)).IsOpen();
}

// The event code is the pressed usage of the report's usage array (or the
// first decoded value); -1 when the report carries none.
int DeviceEvents::EventCodeOf(link::CHidChannel& channel) {
    // The items come from the last UnpackInput call on this channel.
    link::HidDataItem* items = channel.DataItems(link::HidReportKind::Input);
    size_t count = channel.DataItemCount(link::HidReportKind::Input);
    for (size_t i = 0; i < count; ++i) {
        const link::HidDataItem& item = items[i];
        if (item.status != link::kHidStatusSuccess)
            continue;
        // A button item with usages {5} yields 5; a first usage of 0 means nothing pressed, so the
        // search moves on.
        if (item.isButton && !item.usages.empty() && item.usages[0] != 0)
            return item.usages[0];
        if (!item.isButton && item.dataSet)
            return static_cast<int>(item.rawValue);
    }
    return -1;
}

void DeviceEvents::Loop(CDeviceThread& thread, link::CHidChannel& channel) {
    NameThisThread("events");
    std::vector<uint8_t> buffer(kEventBufferSize);
    // The channel is told apart by address, so the handler learns which side sent the event.
    const bool receiver = &channel == &m_link.ReceiverChannel();
    while (!thread.StopRequested()) {
        if (!channel.IsOpen()) {
            if (thread.WaitFor(kIdlePass))
                break;
            continue;
        }
        size_t received = 0;
        if (!channel.ReadReport(buffer.data(), buffer.size(), received, link::kInfiniteTimeout)) {
            // Closed or failed: look again shortly rather than spin.
            if (thread.WaitFor(std::chrono::milliseconds(20)))
                break;
            continue;
        }
        // A report that fails to unpack is dropped and the next read begins.
        if (!channel.UnpackInput(buffer.data(), received))
            continue;
        int code = EventCodeOf(channel);
        // Codes 0 and -1 are not passed on; m_handler is read here with no lock, hence set before
        // the first Open.
        if (code > 0 && m_handler)
            m_handler(code, receiver);
    }
    ZLOG_TRACE(kCategory, "%s", m_timing.exitTrace);
}

} // namespace zorvek
