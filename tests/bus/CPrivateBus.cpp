/*
 * Runs a throwaway dbus-daemon for one test. Start makes a fresh folder under /tmp, writes a
 * session-type configuration into it that listens on a socket in that same folder, and launches
 * the daemon in the foreground with its standard output on a pipe. The first line the daemon
 * prints there is kept as the bus address. Stop terminates and reaps the daemon, then deletes the
 * folder, socket included; after one call the pid is -1 and the folder name is empty, so a second
 * call does nothing.
 */
#include "tests/bus/CPrivateBus.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvek::bus::test {

namespace {

// The policy lets any connection own any name and send anywhere. This lets the program under test
// claim its name with no system policy files involved.
constexpr const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%DIR%</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Reads at most 511 characters and drops trailing CR/LF. An empty result means EOF or a read
// error, for example when the daemon exits before printing anything.
std::string ReadLine(FILE* stream) {
    char buffer[512] = {};
    if (std::fgets(buffer, sizeof buffer, stream) == nullptr)
        return {};
    std::string line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

} // namespace

bool CPrivateBus::Start() {
    char folder[] = "/tmp/zorvek-bus-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return false;
    }
    m_folder = folder;
    std::string config = kConfig;
    // Only the first %DIR% is replaced; the count 5 is the length of that placeholder.
    config.replace(config.find("%DIR%"), 5, m_folder);
    const std::string configPath = m_folder + "/bus.conf";
    std::ofstream(configPath) << config;

    // The daemon stays our child (no --fork), so Stop can reap it.
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the daemon. The dup2 copy on its stdout is a new
    // descriptor without that flag, so only that copy reaches it.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::perror("pipe");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const std::string configArg = "--config-file=" + configPath;
    char* const argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(configArg.c_str()),
                          const_cast<char*>("--nofork"), const_cast<char*>("--print-address=1"),
                          nullptr};
    pid_t pid = -1;
    // posix_spawnp searches PATH for dbus-daemon. It returns the error number instead of setting
    // errno, which is why strerror takes `spawned`.
    const int spawned = ::posix_spawnp(&pid, "dbus-daemon", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        std::fprintf(stderr, "cannot start dbus-daemon: %s\n", std::strerror(spawned));
        return false;
    }
    m_pid = pid;
    FILE* output = ::fdopen(pipeFds[0], "r");
    // --print-address=1 sends the address to fd 1, which is the pipe. The read waits for that
    // line, so a successful Start returns only once the daemon is listening.
    m_address = output != nullptr ? ReadLine(output) : std::string();
    if (output != nullptr)
        std::fclose(output);
    else
        ::close(pipeFds[0]);
    if (m_address.empty()) {
        std::fprintf(stderr, "dbus-daemon printed no address\n");
        // The daemon did start, so Stop has to kill and reap it and delete the folder.
        Stop();
        return false;
    }
    return true;
}

void CPrivateBus::Stop() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
    m_address.clear();
    if (!m_folder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
        m_folder.clear();
    }
}

} // namespace zorvek::bus::test
