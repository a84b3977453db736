#include "update/Installers.h"

#include "common/Log.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zorvek::update {

namespace {

constexpr const char* kLog = "update";

// Runs argv in a grandchild that init (or the session's subreaper) adopts,
// so that it outlives the window and leaves no zombie here. With fd >= 0
// the file open at fd is executed (fexecve), else argv[0] is looked up on
// PATH. True when the exec succeeded.
bool SpawnDetached(int fd, char* const argv[]) {
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0)
        return false;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(status[0]);
        ::close(status[1]);
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFD, 0); // a script's interpreter reads it through /dev/fd
            ::fexecve(fd, argv, environ);
        } else {
            ::execvp(argv[0], argv);
        }
        int error = errno;
        (void)!::write(status[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(status[1]);
    int waited = 0;
    while (::waitpid(child, &waited, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = ::read(status[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(status[0]);
    return WIFEXITED(waited) && WEXITSTATUS(waited) == 0 && n == 0;
}

} // namespace

StartResult StartFirmwareUpdater(const std::string& path, const std::string& sha256,
                                 const std::string& signature, const std::vector<PublicKey>& keys) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return StartResult::kUntrusted;
    Trust trust = CheckFile(fd, sha256, signature, keys);
    if (trust != Trust::kTrusted) {
        ZLOG_WARN(kLog, "%s not started: %s", path.c_str(), TrustText(trust));
        ::close(fd);
        return StartResult::kUntrusted;
    }
    ::fchmod(fd, 0700);
    std::string name = path;
    char* const argv[] = {name.data(), nullptr};
    const bool started = SpawnDetached(fd, argv);
    ::close(fd);
    if (!started)
        ZLOG_WARN(kLog, "%s could not be started", path.c_str());
    return started ? StartResult::kStarted : StartResult::kCannotStart;
}

StartResult OpenWithDesktop(const std::string& path, const std::string& sha256,
                            const std::string& signature, const std::vector<PublicKey>& keys,
                            const std::string& opener) {
    Trust trust = CheckFileAt(path, sha256, signature, keys);
    if (trust != Trust::kTrusted) {
        ZLOG_WARN(kLog, "%s not opened: %s", path.c_str(), TrustText(trust));
        return StartResult::kUntrusted;
    }
    std::string program = opener, file = path;
    char* const argv[] = {program.data(), file.data(), nullptr};
    return SpawnDetached(-1, argv) ? StartResult::kStarted : StartResult::kCannotStart;
}

} // namespace zorvek::update
