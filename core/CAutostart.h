#pragma once

#include <string>

namespace zorvek::core {

// "Start with the session": an XDG autostart entry that starts the windowed
// program in the tray (`zorvek --tray`) when the user's desktop session
// begins. The entry is $XDG_CONFIG_HOME/autostart/io.zorvek.Z8Pro.desktop
// (default ~/.config/autostart); desktops that follow the XDG autostart
// rules (GNOME, KDE Plasma, Xfce, ...) run it. Not thread-safe; the settings
// window and zorvekctl call it on their one thread.
class CAutostart {
public:
    // configHome: the user's configuration root; empty takes
    // $XDG_CONFIG_HOME, else ~/.config. program: the windowed program the
    // entry starts; empty takes the `zorvek` beside the running program when
    // there is one, else `zorvek` found on PATH.
    explicit CAutostart(std::string configHome = {}, std::string program = {});

    std::string EntryPath() const;
    // True when the entry exists and is not switched off by the desktop
    // (Hidden=true, or X-GNOME-Autostart-enabled=false).
    bool IsEnabled() const;
    // Writes the entry (atomically, the folder made when missing) or removes
    // it. False with a message naming the file and why when that failed;
    // the state is then unchanged.
    bool SetEnabled(bool enabled, std::string& error);

    // The entry's text for program.
    static std::string EntryText(const std::string& program);
    // program as one argument of a desktop entry's Exec line: plain when it
    // needs no quoting, else in double quotes with ", `, $ and \ escaped.
    static std::string ExecArgument(const std::string& program);

private:
    std::string m_configHome;
    std::string m_program;
};

} // namespace zorvek::core
