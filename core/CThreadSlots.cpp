/*
 * Manages a fixed set of worker-thread slots. Each started slot owns a heap Slot whose address the
 * thread captures, so StopAll joins the thread before it frees the record. After its body returns,
 * the thread clears running under the mutex and notifies ended; IsRunning and StopAll's timed wait
 * both read that flag. StopAll sets every stop event before waiting on any thread, so all threads
 * wind down in parallel.
 */
#include "core/CThreadSlots.h"

#include "common/Log.h"

#include <chrono>

namespace zorvek::core {

CThreadSlots::~CThreadSlots() {
    // Stopping here means no thread outlives the Slot it points at.
    StopAll();
}

bool CThreadSlots::Start(int slot, Body body) {
    if (slot < 0 || slot >= kSlots || m_slots[slot])
        return false;
    // The Slot lives on the heap, so s stays valid after the unique_ptr is moved into m_slots.
    auto record = std::make_unique<Slot>();
    Slot* s = record.get();
    // running is set before the thread starts, so IsRunning reports true at once, and StopAll
    // cannot mistake a thread that has not begun for one that ended.
    s->running = true;
    s->thread = std::thread([s, body = std::move(body)] {
        body(s->stop);
        std::lock_guard lock(s->mutex);
        s->running = false;
        s->ended.notify_all();
    });
    m_slots[slot] = std::move(record);
    return true;
}

bool CThreadSlots::IsStarted(int slot) const {
    return slot >= 0 && slot < kSlots && m_slots[slot];
}

bool CThreadSlots::IsRunning(int slot) const {
    if (!IsStarted(slot))
        return false;
    std::lock_guard lock(m_slots[slot]->mutex);
    return m_slots[slot]->running;
}

CStopEvent* CThreadSlots::StopEvent(int slot) {
    return IsStarted(slot) ? &m_slots[slot]->stop : nullptr;
}

int CThreadSlots::StopAll() {
    for (auto& slot : m_slots) {
        if (slot)
            slot->stop.Set();
    }
    int overran = 0;
    for (auto& slot : m_slots) {
        if (!slot)
            continue;
        bool ended;
        {
            std::unique_lock lock(slot->mutex);
            // The predicate covers spurious wakes and threads that ended before the wait. Waits
            // add up per thread: three overrunning threads cost about 3000 ms of timed waiting
            // before their joins.
            ended = slot->ended.wait_for(lock, std::chrono::milliseconds(kStopWaitMs),
                                         [&] { return !slot->running; });
        }
        if (ended) {
            ZLOG_TRACE("main", "所有对象处于激发状态\n");
        } else {
            ZLOG_TRACE("main", "所有对象处于非激发状态，超时\n");
            ++overran;
        }
        // The thread is joined even after a timeout, and only then is its record freed.
        if (slot->thread.joinable())
            slot->thread.join();
        slot.reset();
    }
    return overran;
}

} // namespace zorvek::core
