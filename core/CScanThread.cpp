/*
 * Runs the device scan loop. Each pass first releases entries on nodes the watch saw removed, then
 * claims free live entries for newly present interfaces, then releases connected entries whose
 * interface vanished, and finally waits on the stop event and the backend's node watch. Listing
 * and opening work on a copy of the live list taken under the lock. Only the claimed or released
 * indices are written back under the lock, and the reports are called after the lock is dropped.
 * The wait comes from the pacing, and a change reported by the watch restarts the burst of short
 * passes.
 */
#include "core/CScanThread.h"

#include "common/Log.h"
#include "common/ThreadName.h"
#include "core/CStopEvent.h"
#include "link/CHidChannel.h"
#include "link/HidBackend.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace zorvek::core {

CScanThread::CScanThread(link::LiveList& live, std::mutex& liveLock, ScanReports reports,
                         std::shared_ptr<link::HidBackend> backend, ScanPacing pacing)
    : m_live(live), m_liveLock(liveLock), m_reports(std::move(reports)),
      m_backend(std::move(backend)), m_pacing(pacing) {}

void CScanThread::Run(CStopEvent& stop) {
    NameThisThread("scan");
    link::CHidChannel channel = m_backend ? link::CHidChannel(m_backend) : link::CHidChannel();
    // The watch belongs to the backend the passes list; a channel without a
    // backend of its own follows the program's choice, so a new choice gets
    // a new watch. It is opened before the pass, so no change goes unseen.
    std::shared_ptr<link::HidBackend> watched;
    std::unique_ptr<link::HidNodeWatch> watch;
    bool first = true;
    int burst = m_pacing.burstPasses;
    for (;;) {
        std::shared_ptr<link::HidBackend> backend =
            m_backend ? m_backend : link::DefaultHidBackend();
        // On the first pass watched is null, so a watch is opened. Later, only a change of backend
        // replaces it, and the reassignment destroys the old watch. A watch dropped at the end of
        // the loop is not reopened while the backend stays the same.
        if (backend != watched) {
            watched = backend;
            watch = backend->Watch();
        }
        // The stop event is checked before each pass, so a stop set during the last wait ends the
        // loop without another listing.
        if (stop.Wait(1)) {
            ZLOG_TRACE("scan", "抓取设备线程设定退出");
            return;
        }
        ReleaseRemoved();
        // A failed listing ends the thread rather than retrying; no later device is claimed or
        // released.
        if (!ClaimNew(channel)) {
            ZLOG_WARN("scan", "listing the HID interfaces failed; scanning ends");
            return;
        }
        // firstPass fires once, after the first claiming pass, whether or not anything was
        // claimed.
        if (first && m_reports.firstPass)
            m_reports.firstPass();
        first = false;
        ReleaseGone(channel);

        // Without a watch the second slot gets fd -1 and the count is 1, so poll waits only on the
        // stop event and the timeout.
        pollfd fds[2] = {{stop.Fd(), POLLIN, 0}, {watch ? watch->Fd() : -1, POLLIN, 0}};
        int ready = poll(fds, watch ? 2 : 1, NextWaitMs(watch && watch->Confirmed(), burst));
        // POLLHUP and POLLERR also lead to Drain. A negative result drops the watch, and pacing
        // falls back to passMs.
        if (ready > 0 && watch && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            int notices = watch->Drain();
            if (notices < 0) {
                ZLOG_DEBUG("scan", "the node watch ended; listing every %d ms", m_pacing.passMs);
                watch.reset();
            } else if (notices > 0) {
                // A change restarts the burst: with the default pacing, 10 waits of 100 ms follow
                // before the wait returns to idleMs.
                burst = m_pacing.burstPasses;
                for (std::string& node : watch->TakeRemoved())
                    m_removedNodes.push_back(std::move(node));
            }
        }
    }
}

// Returns false only when ClaimPass fails. A list without a free entry skips the listing and
// counts as success. Only the claimed indices are copied back into m_live.
bool CScanThread::ClaimNew(link::CHidChannel& channel) {
    link::LiveList copy;
    {
        std::lock_guard lock(m_liveLock);
        copy = m_live;
    }
    if (!link::DeviceCatalog::HasFreeEntry(copy))
        return true;
    std::vector<int> claimed;
    std::vector<std::string> denied;
    if (!link::DeviceCatalog::ClaimPass(channel, copy, claimed, &denied))
        return false;
    for (int index : claimed) {
        {
            std::lock_guard lock(m_liveLock);
            m_live[index] = copy[index];
        }
        ZLOG_TRACE("scan", "claimed %d: %s", index, copy[index].path.c_str());
        if (m_reports.arrived)
            m_reports.arrived(index);
    }
    // m_deniedSeen keeps every denied path for the thread's life, so a path that stays denied is
    // reported once, not on every pass.
    for (const std::string& path : denied) {
        if (std::find(m_deniedSeen.begin(), m_deniedSeen.end(), path) != m_deniedSeen.end())
            continue;
        m_deniedSeen.push_back(path);
        if (m_reports.denied)
            m_reports.denied(path);
    }
    return true;
}

// Each pass's removals are matched once and then cleared, so a removed node that matches no
// connected entry now is not remembered.
void CScanThread::ReleaseRemoved() {
    if (m_removedNodes.empty())
        return;
    std::vector<int> released;
    {
        std::lock_guard lock(m_liveLock);
        for (size_t i = 0; i < m_live.size(); ++i) {
            link::InterfaceEntry& entry = m_live[i];
            // A path is the node, then '&' and the interface's ids.
            const std::string node = entry.path.substr(0, entry.path.find('&'));
            if (entry.connected == 0 || node.empty() ||
                std::find(m_removedNodes.begin(), m_removedNodes.end(), node) ==
                    m_removedNodes.end())
                continue;
            entry.connected = 0;
            entry.path.clear();
            released.push_back(static_cast<int>(i));
        }
    }
    m_removedNodes.clear();
    for (int index : released) {
        ZLOG_TRACE("scan", "released %d: its node was removed", index);
        if (m_reports.removed)
            m_reports.removed(index);
    }
}

// When no entry is connected, the listing is skipped.
void CScanThread::ReleaseGone(link::CHidChannel& channel) {
    link::LiveList copy;
    {
        std::lock_guard lock(m_liveLock);
        copy = m_live;
    }
    bool anyConnected = std::any_of(copy.begin(), copy.end(),
                                    [](const link::InterfaceEntry& e) { return e.connected != 0; });
    if (!anyConnected)
        return;
    // Each vanished index takes the lock on its own, so readers are not held while the reports
    // run.
    for (int index : link::DeviceCatalog::ReleaseVanished(channel, copy)) {
        {
            std::lock_guard lock(m_liveLock);
            m_live[index].connected = 0;
            m_live[index].path.clear();
        }
        ZLOG_TRACE("scan", "released %d", index);
        if (m_reports.removed)
            m_reports.removed(index);
    }
}

// With a confirmed watch and burst 2, successive calls give passMs, passMs, then idleMs until a
// change resets burst. Without a confirmed watch it is always passMs and burst is left untouched.
int CScanThread::NextWaitMs(bool watched, int& burst) const {
    if (!watched)
        return m_pacing.passMs;
    if (burst > 0) {
        --burst;
        return m_pacing.passMs;
    }
    return m_pacing.idleMs;
}

} // namespace zorvek::core
