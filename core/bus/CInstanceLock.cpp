/*
 * Takes and holds an exclusive, non-blocking flock on a lock file in the runtime folder, else in
 * the configuration folder. The open descriptor is the held lock, and closing it in the destructor
 * releases the lock.
 */
#include "core/bus/CInstanceLock.h"

#include "common/Log.h"
#include "common/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace zorvek::bus {

namespace {
constexpr const char* kLockName = "zorvek-z8pro.lock";
}

CInstanceLock::~CInstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string CInstanceLock::DefaultPath() {
    const std::string runtime = paths::UserRuntimeDir();
    if (!runtime.empty())
        return paths::Join(runtime, kLockName);
    return paths::Join(paths::UserConfigDir(), kLockName);
}

bool CInstanceLock::Acquire(const std::string& path) {
    if (m_fd >= 0)
        return true;
    std::error_code error;
    // Folder errors are ignored here; they show up as an open failure below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        ZLOG_WARN("bus", "cannot open the instance lock %s: %s", path.c_str(),
                  std::strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(fd);
        // Only EWOULDBLOCK means another holder has the lock; any other flock error is logged and
        // counted as success.
        if (cause == EWOULDBLOCK)
            return false;
        ZLOG_WARN("bus", "cannot lock %s: %s", path.c_str(), std::strerror(cause));
        return true;
    }
    m_fd = fd;
    return true;
}

} // namespace zorvek::bus
