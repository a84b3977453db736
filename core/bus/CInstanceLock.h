#pragma once

#include <string>

// The single-instance lock used when there is no session bus: an exclusive
// flock on a file, held while the object lives. The kernel drops the lock when
// the process ends, so a crashed instance leaves no stale lock behind.
namespace zorvek::bus {

class CInstanceLock {
public:
    CInstanceLock() = default;
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Takes the lock on `path`, creating the file and its folder when needed.
    // Returns false when another holder has it; a file that cannot be created
    // counts as taken by us (true), so a broken folder never stops the program.
    bool Acquire(const std::string& path);
    // True while this object holds a lock.
    bool IsHeld() const { return m_fd >= 0; }

    // "zorvek-z8pro.lock" in $XDG_RUNTIME_DIR, else in the configuration folder.
    static std::string DefaultPath();

private:
    int m_fd = -1;
};

} // namespace zorvek::bus
