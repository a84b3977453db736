#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zorvek::core {

// Opens the desktop's own keyboard or mouse settings with whatever the
// running desktop offers (GNOME, KDE Plasma, Xfce, ...).
class CDesktopSettings {
public:
    enum class Page { Keyboard = 0, Mouse = 1 };

    // The command lines worth trying for page, the running desktop's
    // ($XDG_CURRENT_DESKTOP) first.
    static std::vector<std::vector<std::string>> Candidates(Page page, const std::string& desktop);
    // The first candidate whose program is on $PATH; empty when none.
    static std::vector<std::string> Find(Page page);
    // Starts the settings program without waiting for it (a short-lived
    // thread reaps it). False when no candidate is installed or starting it
    // failed; command then holds what was tried, if anything.
    static bool Open(Page page, std::string* command = nullptr);

    // Looks program up on $PATH (also used by tests).
    static bool OnPath(const std::string& program);
};

} // namespace zorvek::core
