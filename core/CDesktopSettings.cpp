/*
 * Finds and starts the desktop's own keyboard or mouse settings program. Each helper builds one
 * argv whose first element is the program. Candidates puts the commands that match
 * $XDG_CURRENT_DESKTOP first and the rest after them. Find keeps the first command whose program
 * is executable in a $PATH directory. Open spawns that command without waiting for it.
 */
#include "core/CDesktopSettings.h"

#include "common/Log.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawnp so that the settings program inherits this process's environment.
extern char** environ;

namespace zorvek::core {

namespace {

using Command = std::vector<std::string>;

// Find checks only front() against $PATH, so each builder must put the program name first and its
// arguments after it.
Command Gnome(CDesktopSettings::Page page) {
    return {"gnome-control-center",
            page == CDesktopSettings::Page::Keyboard ? "keyboard" : "mouse"};
}
Command Plasma(CDesktopSettings::Page page) {
    return {"systemsettings",
            page == CDesktopSettings::Page::Keyboard ? "kcm_keyboard" : "kcm_mouse"};
}
Command Plasma5(CDesktopSettings::Page page) {
    return {"systemsettings5",
            page == CDesktopSettings::Page::Keyboard ? "kcm_keyboard" : "kcm_mouse"};
}
Command Xfce(CDesktopSettings::Page page) {
    return {page == CDesktopSettings::Page::Keyboard ? "xfce4-keyboard-settings"
                                                     : "xfce4-mouse-settings"};
}
Command Cinnamon(CDesktopSettings::Page page) {
    return {"cinnamon-settings", page == CDesktopSettings::Page::Keyboard ? "keyboard" : "mouse"};
}
Command Mate(CDesktopSettings::Page page) {
    return {page == CDesktopSettings::Page::Keyboard ? "mate-keyboard-properties"
                                                     : "mate-mouse-properties"};
}
Command Lxqt(CDesktopSettings::Page page) {
    return {"lxqt-config-input", page == CDesktopSettings::Page::Keyboard ? "--show-page=Keyboard"
                                                                          : "--show-page=Mouse"};
}

bool Contains(const std::string& haystack, const char* needle) {
    return haystack.find(needle) != std::string::npos;
}

} // namespace

// Matching is case-sensitive and by substring, so "ubuntu:GNOME" still selects GNOME. Example: for
// "KDE" the result is systemsettings, systemsettings5, then gnome-control-center, the Xfce,
// Cinnamon, MATE and LXQt commands in table order. An empty desktop gives the plain table order.
std::vector<Command> CDesktopSettings::Candidates(Page page, const std::string& desktop) {
    std::vector<Command> all = {Gnome(page),    Plasma(page), Plasma5(page), Xfce(page),
                                Cinnamon(page), Mate(page),   Lxqt(page)};
    std::vector<Command> first;
    if (Contains(desktop, "GNOME") || Contains(desktop, "Unity") || Contains(desktop, "Budgie"))
        first.push_back(Gnome(page));
    if (Contains(desktop, "KDE")) {
        first.push_back(Plasma(page));
        first.push_back(Plasma5(page));
    }
    if (Contains(desktop, "XFCE"))
        first.push_back(Xfce(page));
    if (Contains(desktop, "X-Cinnamon") || Contains(desktop, "Cinnamon"))
        first.push_back(Cinnamon(page));
    if (Contains(desktop, "MATE"))
        first.push_back(Mate(page));
    if (Contains(desktop, "LXQt"))
        first.push_back(Lxqt(page));
    // A whole command is appended only if no preferred command is equal to it, so none appears
    // twice. Moving out of all is fine because all is not read afterwards.
    for (Command& c : all) {
        bool listed = false;
        for (const Command& f : first)
            listed = listed || f == c;
        if (!listed)
            first.push_back(std::move(c));
    }
    return first;
}

bool CDesktopSettings::OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The loop uses <= so that the last segment is tried, even when it is empty. Example: "/a::/b"
    // tries "/a", "." and "/b". After the last segment, end + 1 passes size() and the loop ends.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = end > start ? dirs.substr(start, end - start) : std::string(".");
        candidate.push_back('/');
        candidate.append(program);
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::string> CDesktopSettings::Find(Page page) {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // An unset variable counts as an empty desktop, so no command gets priority.
    for (Command& command : Candidates(page, desktop ? desktop : "")) {
        if (OnPath(command.front()))
            return command;
    }
    return {};
}

bool CDesktopSettings::Open(Page page, std::string* command) {
    Command found = Find(page);
    if (found.empty())
        return false;
    // argv points into found's strings, which stay alive until this function returns, after the
    // spawn. line is only used for logging and for the caller.
    std::string line;
    std::vector<char*> argv;
    for (std::string& part : found) {
        line += (line.empty() ? "" : " ") + part;
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    // command is set before spawning, so a failed start still reports what was tried. It is left
    // untouched when nothing was found.
    if (command)
        *command = line;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        ZLOG_WARN("main", "cannot start %s", line.c_str());
        return false;
    }
    ZLOG_TRACE("main", "started %s", line.c_str());
    // The detached thread reaps the child so it does not linger as a zombie. Open returns at once.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace zorvek::core
