#include "devices/headset/LedOutput.h"

#include "common/Log.h"
#include "common/ThreadName.h"

#include <chrono>

namespace zorvek {

namespace {

constexpr const char* kCategory = "headset";
constexpr auto kIdleLook = std::chrono::milliseconds(1000);

} // namespace

LedOutput::~LedOutput() {
    Stop();
}

bool LedOutput::Start() {
    if (m_thread.IsRunning())
        return true;
    return m_thread.Start([this](CDeviceThread& thread) { Loop(thread); });
}

void LedOutput::Stop() {
    m_thread.Stop(kStopBoundMs, [this] { m_core.Link().WiredChannel().Close(); });
}

void LedOutput::Loop(CDeviceThread& thread) {
    NameThisThread("headset-leds");
    for (;;) {
        bool stop = m_failed ? thread.WaitUntil(m_retryAt) : thread.WaitFor(kIdleLook);
        if (stop)
            break;
        SendIfDue();
    }
}

int LedOutput::SendIfDue() {
    link::CDeviceLink& link = m_core.Link();
    if (!link.IsOpen() || link.IsReceiverMode() || !m_core.GetLightControl()) {
        m_sendWhole = true; // what the headset shows meanwhile is not known
        m_failed = false;
        return 0;
    }
    // After a failure the headset gets a rest, and the command exchanges
    // that wait for the channel their turn.
    if (m_failed && CDeviceThread::Clock::now() < m_retryAt)
        return 0;
    m_core.Lighting().CopyLeds(m_copy);
    headset::ChannelsOf(m_copy, m_channels);
    if (!m_sendWhole && m_channels == m_lastSent)
        return 0;
    headset::BuildLedFrame(m_channels, m_frame);
    int written = 0;
    int due = 0;
    for (size_t i = 0; i < m_frame.size(); ++i) {
        // A report the headset holds already is not sent again: a colour
        // change of some LEDs or channels touches only their reports.
        if (!m_sendWhole && m_frame[i] == m_prevFrame[i])
            continue;
        ++due;
        if (SendReport(m_frame[i]))
            ++written;
        else
            m_reportsFailed.fetch_add(1);
    }
    m_lastSent = m_channels;
    m_prevFrame = m_frame;
    m_failed = written != due;
    m_sendWhole = m_failed;
    m_retryAt = CDeviceThread::Clock::now() + std::chrono::milliseconds(kRetryMs);
    if (m_failed)
        ZLOG_DEBUG(kCategory, "LED frame: %d of %d reports written", written, due);
    {
        std::lock_guard<std::mutex> lock(m_sentLock);
        m_sent = m_frame;
        m_anySent = true;
    }
    m_framesSent.fetch_add(1);
    return written;
}

// One report on the command link's wired channel, under its transfer lock:
// the channel has one writer at a time, and command exchanges share it.
bool LedOutput::SendReport(const headset::LedReport& report) {
    link::CDeviceLink& link = m_core.Link();
    std::lock_guard<std::mutex> lock(link.TransferLock());
    return link.WiredChannel().SetOutputReport(report.data(), report.size(), kReportTimeoutMs);
}

bool LedOutput::LastFrame(headset::LedFrame& frame) const {
    std::lock_guard<std::mutex> lock(m_sentLock);
    frame = m_sent;
    return m_anySent;
}

} // namespace zorvek
