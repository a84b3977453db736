#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

// What the window wiring tests share: one Qt application (the offscreen
// platform under CTest), a loop that runs until a condition holds, and a
// private set of user folders without a D-Bus bus.
namespace zorvek::window::test {

// The test program's application, made on first use and destroyed when the
// tests end (Qt then releases what it holds of the font configuration).
QApplication& App();

// Runs the event loop until done() holds or 10 s pass; returns done().
inline bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The handler SIGTERM has now.
inline void (*TermHandler())(int) {
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    return now.sa_handler;
}

// User folders in a temporary folder and no session or system bus (the
// single instance falls back to its lock file there), for a test's length.
class PrivateUserFolders {
public:
    PrivateUserFolders() {
        m_dir = std::filesystem::temp_directory_path() /
                ("zorvek-window-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir / "runtime");
        std::filesystem::permissions(m_dir / "runtime", std::filesystem::perms::owner_all);
        Set("XDG_RUNTIME_DIR", m_dir / "runtime");
        Set("XDG_CONFIG_HOME", m_dir / "config");
        Set("XDG_DATA_HOME", m_dir / "data");
        Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (m_dir / "no-bus").string());
        Set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (m_dir / "no-bus").string());
    }
    ~PrivateUserFolders() {
        for (const char* name : kNames)
            unsetenv(name);
        std::filesystem::remove_all(m_dir);
    }
    PrivateUserFolders(const PrivateUserFolders&) = delete;
    PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;

private:
    static constexpr const char* kNames[] = {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                             "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"};
    static void Set(const char* name, const std::filesystem::path& value) {
        setenv(name, value.c_str(), 1);
    }
    std::filesystem::path m_dir;
};

} // namespace zorvek::window::test
