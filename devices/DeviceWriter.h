#pragma once

#include "devices/CDeviceThread.h"
#include "link/CDeviceLink.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zorvek {

// The settings writes a window makes with its controls, made on a thread of
// the device's own so that the interface thread never waits on the device.
//
// Off (the default, and always for the command line) a write runs at once
// on its caller's thread. Once the window turns it on, a write made on the
// window's thread is queued and its caller gets kResultPending; the result
// goes to the window's done callback afterwards (on the writer's thread)
// with the control whose action made the write. Each write sends a whole
// block built before it was queued (the settings block, a colour bank), so a
// queued write that has not begun is replaced by a newer one of its kind: a
// dragged slider writes its last value, not every step on the way. Writes
// of different kinds go in the order they were made. Writes made on other
// threads run at once, as before.
class DeviceWriter {
public:
    using Write = std::function<int(link::CDeviceLink&)>;
    using Done = std::function<void(int result, const std::string& control)>;
    using Finished = std::function<void(int result)>;
    // What a write writes: a newer write replaces a queued one of its kind.
    // Keys: the macro image and key tables a key change writes; Profile: a
    // whole profile being applied; Recoil: the recoil tables; BankRead: a
    // read of a colour bank the window takes afterwards.
    enum class Kind { Settings, ColourBank, Keys, Profile, Recoil, BankRead };

    explicit DeviceWriter(link::CDeviceLink& link) : m_link(link) {}
    ~DeviceWriter() { Stop(); }
    DeviceWriter(const DeviceWriter&) = delete;
    DeviceWriter& operator=(const DeviceWriter&) = delete;

    // From now on the writes of the calling thread are queued; done gets
    // their results.
    void WriteApart(Done done);
    // The control whose action the next writes of the window belong to.
    void SetAction(const std::string& control);
    // Runs write at once and returns its result, or queues it and returns
    // link::kResultPending.
    int Run(Write write, Kind kind = Kind::Settings);
    // As Run, for an operation whose caller takes its result itself: the
    // result goes to finished instead of the done callback. Returns true when
    // the operation was queued (finished then runs on the writer's thread);
    // false when it ran at once and finished ran on the caller's thread.
    bool RunThen(Write write, Kind kind, Finished finished);
    // Runs write at once on the caller's thread (a write whose result the
    // caller needs before its next step), unless a Collect of this thread
    // takes it.
    int RunHere(Write write);
    // How many writes were asked for so far (any thread): a read made before
    // a write may be older than what the device now holds.
    uint64_t Requests() const { return m_requests.load(); }
    // Waits up to bound until nothing is queued or being written; true when
    // idle.
    bool WaitIdle(std::chrono::milliseconds bound);
    // While an Immediate lives, the writes of its thread run at once (an
    // operation that needs each result before its next step, such as
    // applying a whole profile). Owner thread only; nests.
    class Immediate {
    public:
        explicit Immediate(DeviceWriter& writer);
        ~Immediate();
        Immediate(const Immediate&) = delete;
        Immediate& operator=(const Immediate&) = delete;

    private:
        DeviceWriter& m_writer;
    };

    // While a Collect lives, the writes its thread asks for (Run, RunHere)
    // are kept instead of made: an operation built of several writes takes
    // them one by one, each built from the state of that moment, to make
    // them together later on any thread. Owner thread only; does not nest.
    class Collect {
    public:
        explicit Collect(DeviceWriter& writer);
        ~Collect();
        Collect(const Collect&) = delete;
        Collect& operator=(const Collect&) = delete;
        // The write asked for since the last Take; when none was (the device
        // had nothing to write), one that answers result without touching
        // the link.
        Write Take(int result);

    private:
        DeviceWriter& m_writer;
    };

    // Writes what is queued (a change made just before the device object
    // goes still reaches the device; the link's timeouts bound it), then
    // ends the thread. Writes afterwards run at once.
    void Stop();

private:
    struct Job {
        Kind kind;
        Write write;
        std::string control;
        Finished finished; // instead of m_done when set
    };
    bool Collecting(Write& write);
    void Queue(Job job);
    void Drop(Kind kind);
    void Loop(CDeviceThread& thread);

    link::CDeviceLink& m_link;
    CDeviceThread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::thread::id m_owner;
    Done m_done;
    std::string m_action;
    std::vector<Job> m_queued; // in the order they were made, one per kind
    bool m_busy = false;
    int m_immediate = 0;
    std::thread::id m_collector; // the thread of the Collect that lives
    Write m_collected;
    std::atomic<uint64_t> m_requests{0};
};

} // namespace zorvek
