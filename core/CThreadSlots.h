#pragma once

#include "core/CStopEvent.h"

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zorvek::core {

// The main window's worker threads: a fixed number of slots, each with its
// own manual-reset stop event. A thread body receives its slot's stop event
// and must return soon after it is set. Start and StopAll belong to one
// thread (the user-interface thread); IsRunning may be asked from any.
class CThreadSlots {
public:
    static constexpr int kSlots = 20;
    static constexpr int kStopWaitMs = 1000;

    using Body = std::function<void(CStopEvent& stop)>;

    CThreadSlots() = default;
    ~CThreadSlots();
    CThreadSlots(const CThreadSlots&) = delete;
    CThreadSlots& operator=(const CThreadSlots&) = delete;

    // Starts body in slot; false when the slot is out of range or taken.
    bool Start(int slot, Body body);
    bool IsStarted(int slot) const;
    bool IsRunning(int slot) const;
    CStopEvent* StopEvent(int slot);
    // Sets every stop event, then waits for each started thread up to
    // kStopWaitMs with a trace line per thread. A thread that overran its
    // wait is still joined (it holds the window's data), so nothing it uses
    // is freed under it. Returns the number of threads that overran.
    int StopAll();

private:
    struct Slot {
        CStopEvent stop;
        std::thread thread;
        std::mutex mutex;
        std::condition_variable ended;
        bool running = false;
    };
    std::array<std::unique_ptr<Slot>, kSlots> m_slots;
};

} // namespace zorvek::core
