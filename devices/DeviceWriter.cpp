/*
 * Runs a device's settings writes either at once or on a worker thread driven by CDeviceThread.
 * Run, RunThen and RunHere decide per call by the calling thread: the owner named by WriteApart
 * queues unless an Immediate lives, a thread with a Collect has its write kept for Take, and other
 * threads write at once. m_mutex guards the queue, owner, callbacks and counters that Loop shares
 * with callers. Stop gives up the owner, lets the thread finish and discards what is left.
 */
#include "devices/DeviceWriter.h"

#include "common/Log.h"
#include "common/ThreadName.h"
#include "link/LinkResult.h"

namespace zorvek {

namespace {
// A write is three exchanges of at most a second each (CMD_BEGIN, the block,
// CMD_END); the bound leaves room for one queued behind the one in progress.
constexpr int kStopBoundMs = 7000;
} // namespace

void DeviceWriter::WriteApart(Done done) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_owner = std::this_thread::get_id();
    m_done = std::move(done);
}

void DeviceWriter::SetAction(const std::string& control) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_action = control;
}

// The caller holds m_mutex; only jobs not yet taken by Loop are removed, so one being written
// still finishes.
void DeviceWriter::Drop(Kind kind) {
    std::erase_if(m_queued, [kind](const Job& job) { return job.kind == kind; });
}

// Under m_mutex.
void DeviceWriter::Queue(Job job) {
    m_queued.push_back(std::move(job));
    // The thread starts lazily on the first queued job.
    if (!m_thread.IsRunning())
        m_thread.Start([this](CDeviceThread& thread) { Loop(thread); });
    m_thread.Wake();
}

bool DeviceWriter::Collecting(Write& write) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the Collect's own thread is diverted; a second write replaces the first kept one.
    if (m_collector != std::this_thread::get_id())
        return false;
    m_collected = std::move(write);
    return true;
}

int DeviceWriter::Run(Write write, Kind kind) {
    // Collected writes are checked before counting, so they do not raise Requests.
    if (Collecting(write))
        return link::kResultPending;
    ++m_requests;
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool owner = m_owner == std::this_thread::get_id();
    // The action is copied now, so the done callback names the control that made the write even if
    // SetAction changes before the job runs.
    if (owner && m_immediate == 0) {
        Drop(kind);
        Queue(Job{kind, std::move(write), m_action, nullptr});
        return link::kResultPending;
    }
    // At once. The window's own block is built from the state as it is now,
    // so a queued older one must not follow it.
    if (owner)
        Drop(kind);
    // The lock is released before touching the link, so queueing from other threads never waits on
    // the device; non-owner threads never drop queued jobs.
    lock.unlock();
    return write(m_link);
}

bool DeviceWriter::RunThen(Write write, Kind kind, Finished finished) {
    ++m_requests;
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool owner = m_owner == std::this_thread::get_id();
    // As in Run, an older queued job of the kind goes either way; RunThen does not check for a
    // Collect.
    if (owner)
        Drop(kind);
    if (owner && m_immediate == 0) {
        Queue(Job{kind, std::move(write), m_action, std::move(finished)});
        return true;
    }
    lock.unlock();
    int result = write(m_link);
    if (finished)
        finished(result);
    return false;
}

int DeviceWriter::RunHere(Write write) {
    if (Collecting(write))
        return link::kResultPending;
    // Never queues or drops queued jobs: even for the owner it writes on the caller's thread.
    ++m_requests;
    return write(m_link);
}

DeviceWriter::Collect::Collect(DeviceWriter& writer) : m_writer(writer) {
    std::lock_guard<std::mutex> lock(m_writer.m_mutex);
    m_writer.m_collector = std::this_thread::get_id();
    m_writer.m_collected = nullptr;
}

DeviceWriter::Collect::~Collect() {
    std::lock_guard<std::mutex> lock(m_writer.m_mutex);
    m_writer.m_collector = {};
    m_writer.m_collected = nullptr;
}

DeviceWriter::Write DeviceWriter::Collect::Take(int result) {
    std::lock_guard<std::mutex> lock(m_writer.m_mutex);
    Write write = std::move(m_writer.m_collected);
    m_writer.m_collected = nullptr;
    if (!write)
        write = [result](link::CDeviceLink&) { return result; };
    return write;
}

DeviceWriter::Immediate::Immediate(DeviceWriter& writer) : m_writer(writer) {
    std::lock_guard<std::mutex> lock(m_writer.m_mutex);
    // A counter rather than a flag, so with nested Immediates queueing resumes only when the
    // outermost one ends.
    ++m_writer.m_immediate;
}

DeviceWriter::Immediate::~Immediate() {
    std::lock_guard<std::mutex> lock(m_writer.m_mutex);
    --m_writer.m_immediate;
}

void DeviceWriter::Loop(CDeviceThread& thread) {
    NameThisThread("device-writer");
    for (;;) {
        std::optional<Job> job;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_queued.empty()) {
                job = std::move(m_queued.front());
                m_queued.erase(m_queued.begin());
            }
            // m_busy is set under the same lock as the pop, so WaitIdle never sees an empty queue
            // while a popped job is still being written.
            m_busy = job.has_value();
            if (!job)
                m_idle.notify_all();
        }
        if (!job) {
            // The thread leaves only when StopRequested or WaitFor returns true and the queue,
            // checked again under the lock, is empty; a job queued meanwhile is written first.
            if (thread.StopRequested() || thread.WaitFor(std::chrono::hours(1)))
                if (std::lock_guard<std::mutex> lock(m_mutex); m_queued.empty())
                    return;
            continue;
        }
        int result = job->write(m_link);
        // A RunThen job reports to its own callback and skips done.
        if (job->finished) {
            job->finished(result);
            continue;
        }
        Done done;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // done is copied under the lock and called outside it, so the callback may call into
            // the writer, and a Stop or WriteApart in between decides whether the result is still
            // reported.
            done = m_done;
        }
        if (done)
            done(result, job->control);
    }
}

bool DeviceWriter::WaitIdle(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, bound, [this] { return m_queued.empty() && !m_busy; });
}

void DeviceWriter::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The owner and done are cleared first, so writes the window makes from now on run at once
        // and jobs still finishing report to no one.
        m_owner = {};
        m_done = nullptr;
    }
    m_thread.Stop(kStopBoundMs);
    std::lock_guard<std::mutex> lock(m_mutex);
    // After the bounded stop, anything still queued is discarded and waiting WaitIdle callers are
    // woken.
    m_busy = false;
    m_queued.clear();
    m_idle.notify_all();
}

} // namespace zorvek
