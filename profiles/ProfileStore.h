#pragma once

#include "profiles/ProfileResult.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <json/json.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zorvek::profiles {

// The profile documents this process changes, one per profile file, shared
// by everyone in the process that changes a profile (the device objects'
// profile data, renames and relabels of the profile list). A change goes
// into the document in memory and names the fields it changed; the file is
// written later, on the store's own writer thread, at most once per
// kWriteDelay, or at once by Flush.
//
// Without a running writer (the command line, tests) every change is written
// before the call returns, as a plain read-modify-write would.
//
// A write is crash-safe (SaveJsonFile: old or new file, never torn). Before
// each write the file's stamp (device, inode, size, modification and change
// times) is compared with the one the store last read or wrote; when another
// process (or another writer of this one) replaced the file since, it is
// read again and merged: the fields this process changed and has not written
// yet keep this process's values, every other field comes from the disk. A
// field is a top-level member of the document or one member of one
// "Device" element (a device's "LightInfo", "KeyList", ...). Files are
// replaced by renaming, so a write elsewhere always gives a new inode.
// A file that cannot be read is never written over: the change is kept in
// memory and the refusal is reported.
//
// Thread-safe. Writes are serialised; no lock is held while a file is read
// or written except the write lock, so a change never waits on the disk.
class ProfileStore {
public:
    static constexpr std::chrono::milliseconds kWriteDelay{250};

    // The store every part of the process shares.
    static ProfileStore& Shared();

    ProfileStore() = default;
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // Copies the members of source into "Device"[device] of the document at
    // path (device -1: the top level of the document) and marks them changed.
    // The document is read on its first change. When "Device"[device] is not
    // an object yet, every member of source goes in. Returns the file's read
    // refusal (kUnreadable, kNotRegular, kTooLarge: nothing is kept), the
    // result of the write without a writer thread, or else a write failure
    // of this file not reported yet (kWriteFailed, kTooLarge) or kDone.
    ListResult Change(const std::string& path, int device, const Json::Value& source,
                      const std::vector<std::string>& members);
    // Writes the unwritten changes of path now; kDone when there were none.
    ListResult Flush(const std::string& path);
    // Flushes every document; the first failure.
    ListResult FlushAll();
    // Drops the document of path, written or not (after the file is deleted
    // or replaced whole by its owner). Flush it first to keep its changes.
    void Forget(const std::string& path);
    // True while path has changes not yet written.
    bool HasPending(const std::string& path) const;

    // Starts the writer thread (no thread does device I/O here); StopWriter
    // ends it within one write and flushes what is left on the calling
    // thread. Both are idempotent.
    void StartWriter();
    void StopWriter();
    bool WriterRunning() const;

    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modified = 0, changed = 0; // nanoseconds
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);

private:
    using Field = std::pair<int, std::string>; // device (-1: top level), member
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Json::Value document;
        Stamp stamp;                            // the file as last read or written
        std::map<Field, std::uint64_t> changed; // field -> generation of its change
        std::uint64_t generation = 0;
        std::optional<Clock::time_point> due;
        ListResult failure = ListResult::kDone; // of a write nobody asked for
    };

    // The entry of path, read from the disk on first use; null with the
    // refusal when the file cannot be read. Called with m_lock held; reads.
    Entry* EntryFor(const std::string& path, ListResult& refusal);
    ListResult FlushLocked(const std::string& path); // with m_writeLock held
    void RunWriter();
    std::optional<Clock::time_point> EarliestDue() const;
    static Json::Value& FieldSlot(Json::Value& document, const Field& field);

    mutable std::mutex m_lock; // the entries
    std::mutex m_writeLock;    // one write at a time; taken before m_lock
    std::condition_variable m_wake;
    std::map<std::string, Entry> m_entries;
    std::thread m_writer;
    bool m_running = false;
    bool m_stop = false;
};

} // namespace zorvek::profiles
