/*
 * Keeps a JSON file in step with the emulated memories. Open restores the file, installs a change
 * listener on each memory that counts changes in Shared, and starts a thread running Run. Run
 * waits for an unsaved change, then for kQuiet with no further change, and calls Save, which
 * writes a snapshot and records the change count it covered as saved. The destructor removes the
 * listeners, stops and joins the thread, then flushes what is left.
 */
#include "sim/SimStateFile.h"

#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/ThreadName.h"

#include <condition_variable>
#include <mutex>

namespace zorvek::sim {

// What the memories' change listeners share with the keeper: a listener may
// run (on another thread) after the keeper stopped listening.
struct SimStateFile::Shared {
    // Guards changes, saved and stop, and pairs with wake.
    std::mutex mutex;
    std::condition_variable wake;
    uint64_t changes = 0; // counts every change
    uint64_t saved = 0;   // the count the last snapshot holds
    // Set only by the destructor; it makes Run return.
    bool stop = false;
    // Separate from mutex so a snapshot can be built and written while listeners keep counting,
    // and so Run's Save and a Flush never write at once.
    std::mutex saving; // one snapshot written at a time
};

namespace {

// "a/b/s.json" gives "a/b"; "s.json" and "/s.json" give an empty folder, so no folders are made.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

} // namespace

SimStateFile::SimStateFile(std::string path, simstate::Firmwares firmware)
    : m_path(std::move(path)), m_firmware(std::move(firmware)),
      m_shared(std::make_shared<Shared>()) {}

SimStateFile::~SimStateFile() {
    for (const auto& memory : m_firmware)
        memory->SetChangeListener(nullptr);
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
    }
    m_shared->wake.notify_all();
    // Joinable only when Open started the thread; Run returns on stop without saving, so this
    // Flush writes the changes of the last quiet period.
    if (m_thread.joinable()) {
        m_thread.join();
        Flush();
    }
}

SimStateFile::Opened SimStateFile::Open(std::string& message) {
    message.clear();
    json::JsonDocument document = json::ReadJsonDocument(m_path);
    std::string problem;
    Opened opened = Opened::Restored;
    // A missing file is no problem: nothing is written until the first change.
    if (document.state == json::FileState::kMissing) {
        opened = Opened::Fresh;
    } else if (!json::MayReplace(document.state)) {
        message = "the emulated devices' memory " + m_path + " " +
                  json::FileStateText(document.state) +
                  "; the devices start from their factory memory and it is left as it is";
        return Opened::Unusable;
    } else if (!document.parsed) {
        problem = document.text.empty() ? "it is empty" : "it is no JSON document";
    } else if (!simstate::Restore(document.root, m_firmware, problem)) {
        problem = "it is " + problem;
    }
    if (!problem.empty()) {
        // An empty name means the copy could not be made; the file is then left untouched and no
        // keeping starts.
        std::string kept = json::KeepBrokenCopy(m_path);
        if (kept.empty()) {
            message = "the emulated devices' memory " + m_path + " is not usable (" + problem +
                      ") and could not be kept aside; the devices start from their factory "
                      "memory and it is left as it is";
            return Opened::Unusable;
        }
        message = "the emulated devices' memory " + m_path + " is not usable (" + problem +
                  "); kept as " + kept + ", the devices start from their factory memory";
        // The damaged file is replaced only at the first change, since changes and saved are both
        // still zero.
        opened = Opened::Replaced;
    }
    // A weak pointer, so a late listener neither keeps Shared alive nor touches it once the keeper
    // is gone.
    std::weak_ptr<Shared> weak = m_shared;
    for (const auto& memory : m_firmware) {
        memory->SetChangeListener([weak] {
            if (auto shared = weak.lock()) {
                std::lock_guard lock(shared->mutex);
                ++shared->changes;
                shared->wake.notify_all();
            }
        });
    }
    // The thread uses this; the destructor joins it before any member is destroyed.
    m_thread = std::thread([this] { Run(); });
    return opened;
}

// Waits for a change, then for kQuiet without one, and writes a snapshot.
void SimStateFile::Run() {
    NameThisThread("sim-state");
    Shared& s = *m_shared;
    std::unique_lock lock(s.mutex);
    for (;;) {
        // Also wakes for a change that a failed Save already marked saved? No: only when changes
        // differs from saved, or on stop.
        s.wake.wait(lock, [&s] { return s.stop || s.changes != s.saved; });
        uint64_t seen = 0;
        // Each change within kQuiet restarts the wait; wait_for returns false on a quiet timeout.
        // Changes at 0, 100 and 200 ms give a save at about 450 ms.
        do {
            seen = s.changes;
        } while (!s.stop &&
                 s.wake.wait_for(lock, kQuiet, [&s, seen] { return s.stop || s.changes != seen; }));
        if (s.stop)
            return; // the destructor writes what is left
        // Save takes the mutex itself; unlocking also lets listeners count during the write.
        lock.unlock();
        Save();
        lock.lock();
    }
}

bool SimStateFile::Flush() {
    {
        std::lock_guard lock(m_shared->mutex);
        // Nothing changed since the last snapshot, so the file already holds the memories.
        if (m_shared->changes == m_shared->saved)
            return true;
    }
    return Save();
}

bool SimStateFile::Save() {
    std::lock_guard saving(m_shared->saving);
    uint64_t count;
    {
        std::lock_guard lock(m_shared->mutex);
        // Taken before the snapshot, so a change made meanwhile stays above saved and Run writes
        // again.
        count = m_shared->changes;
    }
    // A change after the count was taken makes another snapshot follow.
    Json::Value snapshot = simstate::Snapshot(m_firmware);
    std::string folder = FolderOf(m_path);
    if ((!folder.empty() && !json::MakeFolders(folder)) ||
        json::SaveJsonFile(m_path, snapshot) != 0) {
        ZLOG_WARN("sim", "the emulated devices' memory could not be written to %s", m_path.c_str());
        std::lock_guard lock(m_shared->mutex);
        // A failure still counts as saved so Run does not retry in a loop; the next change tries
        // again, and Flush returns false.
        m_shared->saved = count; // tried again at the next change
        return false;
    }
    std::lock_guard lock(m_shared->mutex);
    m_shared->saved = count;
    return true;
}

} // namespace zorvek::sim
