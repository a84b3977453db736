/*
 * Keeps an in-memory copy of each profile document being changed and writes the changed fields
 * back to disk. Writes happen at once, or, while the writer thread runs, after kWriteDelay, so a
 * burst of changes shares one write. Change tags each field with a generation number, and
 * FlushLocked writes a snapshot, then clears only fields no newer than that snapshot. When the
 * file's stat stamp shows another writer replaced it, FlushLocked re-reads it and re-applies the
 * pending fields. m_lock guards the entries and writer state and is dropped around disk work,
 * while m_writeLock serialises writes and entry removal and is taken before m_lock. StopWriter,
 * which the destructor also runs, joins the thread and flushes whatever is still pending.
 */
#include "profiles/ProfileStore.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"

#include <sys/stat.h>

namespace zorvek::profiles {

namespace {

constexpr const char* kLog = "profile";

// Seconds and nanoseconds combined, e.g. 2 s and 5 ns give 2000000005.
std::int64_t Nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The document at path for a change: its read refusal when it must not be
// written over.
ListResult ReadForChange(const std::string& path, Json::Value& document) {
    // A state that json::MayReplace accepts gives kWriteFailed; any other state gives its
    // ReadRefusal.
    json::FileState state = json::FileState::kRead;
    if (json::LoadJsonObjectForUpdate(path, document, &state))
        return ListResult::kDone;
    return json::MayReplace(state) ? ListResult::kWriteFailed : ReadRefusal(state);
}

} // namespace

ProfileStore& ProfileStore::Shared() {
    // Constructed on first call and destroyed at exit, when the destructor flushes pending
    // changes.
    static ProfileStore store;
    return store;
}

ProfileStore::~ProfileStore() {
    StopWriter();
}

// A failed stat returns the default stamp, with exists left false. A difference in device, inode,
// size, or modify or change time to the nanosecond reveals that the file was replaced.
ProfileStore::Stamp ProfileStore::StampOf(const std::string& path) {
    struct stat info {};
    Stamp stamp;
    if (::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = Nanoseconds(info.st_mtim);
    stamp.changed = Nanoseconds(info.st_ctim);
    return stamp;
}

// A negative device index addresses a top-level member; otherwise the member lives in
// Device[field.first]. Change and FlushLocked both reach fields only through this path.
Json::Value& ProfileStore::FieldSlot(Json::Value& document, const Field& field) {
    if (field.first < 0)
        return json::Slot(document, field.second.c_str());
    Json::Value& section =
        json::SlotAt(json::Slot(document, "Device"), static_cast<unsigned>(field.first));
    return json::Slot(section, field.second.c_str());
}

// Called with m_lock held; it returns the cached entry, or null with the read refusal in refusal.
ProfileStore::Entry* ProfileStore::EntryFor(const std::string& path, ListResult& refusal) {
    auto found = m_entries.find(path);
    if (found != m_entries.end())
        return &found->second;
    // First change of this document: read it without the lock held.
    m_lock.unlock();
    Stamp stamp = StampOf(path);
    Json::Value document;
    refusal = ReadForChange(path, document);
    m_lock.lock();
    if (refusal != ListResult::kDone)
        return nullptr;
    // Another thread may have added the entry while the lock was free; its copy, which may already
    // hold changes, is kept and this read is dropped.
    auto [entry, added] = m_entries.try_emplace(path);
    if (added) {
        entry->second.document = std::move(document);
        entry->second.stamp = stamp;
    }
    return &entry->second;
}

ListResult ProfileStore::Change(const std::string& path, int device, const Json::Value& source,
                                const std::vector<std::string>& members) {
    // An empty path is refused before any entry is created.
    if (path.empty())
        return ListResult::kWriteFailed;
    bool writeNow = false;
    ListResult result = ListResult::kDone;
    {
        std::unique_lock lock(m_lock);
        Entry* entry = EntryFor(path, result);
        if (!entry)
            return result;
        std::vector<std::string> names = members;
        // When the device section is not yet an object but source is, every member of source is
        // copied, so the section is built whole rather than from the named members alone.
        if (device >= 0) {
            const Json::Value& target = json::Element(json::Member(entry->document, "Device"),
                                                      static_cast<unsigned>(device));
            if (!target.isObject() && source.isObject())
                names = source.getMemberNames();
        }
        // All fields of one Change share one generation, which FlushLocked compares against the
        // generation it wrote.
        ++entry->generation;
        for (const std::string& name : names) {
            Field field{device, name};
            FieldSlot(entry->document, field) = json::Member(source, name.c_str());
            entry->changed[field] = entry->generation;
        }
        // With no writer thread running, the write happens synchronously in Flush once m_lock is
        // released.
        writeNow = !m_running;
        // Only the first change of a burst sets the deadline; later changes do not postpone it.
        if (!writeNow && !entry->due) {
            entry->due = Clock::now() + kWriteDelay;
            m_wake.notify_all();
        }
        // Hands back, and clears, the failure of an earlier background write of this path.
        result = std::exchange(entry->failure, ListResult::kDone);
    }
    return writeNow ? Flush(path) : result;
}

ListResult ProfileStore::Flush(const std::string& path) {
    std::lock_guard write(m_writeLock);
    return FlushLocked(path);
}

// Every path with pending changes is attempted; the first result other than kDone is returned.
ListResult ProfileStore::FlushAll() {
    std::lock_guard write(m_writeLock);
    std::vector<std::string> paths;
    {
        std::lock_guard lock(m_lock);
        for (const auto& [path, entry] : m_entries) {
            if (!entry.changed.empty())
                paths.push_back(path);
        }
    }
    ListResult first = ListResult::kDone;
    for (const std::string& path : paths) {
        ListResult result = FlushLocked(path);
        if (first == ListResult::kDone)
            first = result;
    }
    return first;
}

ListResult ProfileStore::FlushLocked(const std::string& path) {
    // Entries are erased only under m_writeLock, which the caller holds, so
    // entry stays valid while m_lock is released for the disk.
    std::unique_lock lock(m_lock);
    auto found = m_entries.find(path);
    if (found == m_entries.end())
        return ListResult::kDone;
    Entry& entry = found->second;
    if (entry.changed.empty()) {
        entry.due.reset();
        return ListResult::kDone;
    }
    entry.due.reset();
    // The stamp is copied under the lock because the comparison runs unlocked.
    Stamp known = entry.stamp;
    lock.unlock();

    Stamp now = StampOf(path);
    if (now != known) {
        // Replaced since this process read or wrote it: the disk's fields,
        // with the changes of this process not written yet on top.
        Json::Value fresh;
        ListResult refusal = ReadForChange(path, fresh);
        lock.lock();
        if (refusal != ListResult::kDone) {
            ZLOG_WARN(kLog, "not writing %s: %s", path.c_str(), ListResultText(refusal));
            // The changes stay pending but due stays cleared, so the path is retried only when a
            // later Change schedules it or a flush is called.
            entry.failure = refusal;
            return refusal;
        }
        for (const auto& change : entry.changed)
            FieldSlot(fresh, change.first) = FieldSlot(entry.document, change.first);
        entry.document = std::move(fresh);
        entry.stamp = now;
        lock.unlock();
    }

    lock.lock();
    // A copy taken under the lock lets the save run unlocked while Change keeps editing the live
    // document.
    Json::Value snapshot = entry.document;
    std::uint64_t written = entry.generation;
    lock.unlock();
    ListResult result = SaveResult(json::SaveJsonFile(path, snapshot));
    Stamp after = StampOf(path);
    lock.lock();
    if (result != ListResult::kDone) {
        ZLOG_WARN(kLog, "cannot write %s: %s", path.c_str(), ListResultText(result));
        entry.failure = result;
        return result;
    }
    // Recording the stamp after this process's own write keeps that write from looking like a
    // replacement next time.
    entry.stamp = after;
    for (auto it = entry.changed.begin(); it != entry.changed.end();) {
        // For example, if generation 3 was written and a Change during the save made generation 4,
        // fields tagged 4 stay pending.
        if (it->second <= written)
            it = entry.changed.erase(it);
        else
            ++it;
    }
    // Changed again while it was being written.
    if (!entry.changed.empty() && m_running && !entry.due)
        entry.due = Clock::now() + kWriteDelay;
    return ListResult::kDone;
}

void ProfileStore::Forget(const std::string& path) {
    std::lock_guard write(m_writeLock);
    std::lock_guard lock(m_lock);
    // Drops the cached document and any unwritten changes without writing them.
    m_entries.erase(path);
}

bool ProfileStore::HasPending(const std::string& path) const {
    std::lock_guard lock(m_lock);
    auto found = m_entries.find(path);
    return found != m_entries.end() && !found->second.changed.empty();
}

bool ProfileStore::WriterRunning() const {
    std::lock_guard lock(m_lock);
    return m_running;
}

void ProfileStore::StartWriter() {
    std::lock_guard lock(m_lock);
    if (m_running)
        return;
    m_running = true;
    m_stop = false;
    // The new thread's RunWriter blocks on m_lock until this function returns.
    m_writer = std::thread([this] { RunWriter(); });
}

void ProfileStore::StopWriter() {
    {
        std::lock_guard lock(m_lock);
        if (!m_running)
            return;
        m_stop = true;
    }
    m_wake.notify_all();
    // Joined outside m_lock, since the writer needs that lock to finish its loop.
    m_writer.join();
    {
        std::lock_guard lock(m_lock);
        m_running = false;
    }
    // With m_running now false, pending changes are written here, and later Change calls write at
    // once.
    FlushAll();
}

// The caller must hold m_lock.
std::optional<ProfileStore::Clock::time_point> ProfileStore::EarliestDue() const {
    std::optional<Clock::time_point> earliest;
    for (const auto& [path, entry] : m_entries) {
        if (entry.due && (!earliest || *entry.due < *earliest))
            earliest = entry.due;
    }
    return earliest;
}

void ProfileStore::RunWriter() {
    std::unique_lock lock(m_lock);
    while (!m_stop) {
        std::optional<Clock::time_point> due = EarliestDue();
        if (!due) {
            // Every wake-up, spurious or not, goes back to the loop top and recomputes the
            // earliest deadline.
            m_wake.wait(lock);
            continue;
        }
        if (Clock::now() < *due) {
            m_wake.wait_until(lock, *due);
            continue;
        }
        std::vector<std::string> paths;
        for (const auto& [path, entry] : m_entries) {
            if (entry.due && *entry.due <= Clock::now())
                paths.push_back(path);
        }
        // m_lock is released before m_writeLock is taken, keeping the lock order used by Flush and
        // Forget.
        lock.unlock();
        {
            std::lock_guard write(m_writeLock);
            for (const std::string& path : paths)
                FlushLocked(path);
        }
        lock.lock();
    }
}

} // namespace zorvek::profiles
