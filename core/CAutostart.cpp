/*
 * Manages an XDG autostart desktop entry that starts the windowed program with --tray. The
 * constructor settles the configuration root and the program path once. EntryPath derives the
 * entry file from the root, and IsEnabled reads that file and checks two keys. SetEnabled either
 * removes the file, or makes the autostart folder and writes EntryText atomically. ExecArgument
 * quotes the program for the Exec line that EntryText builds.
 */
#include "core/CAutostart.h"

#include "common/JsonFile.h"
#include "common/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace zorvek::core {
namespace {

constexpr const char* kEntryName = "io.zorvek.Z8Pro.desktop";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The zorvek program beside the running one (bin/ of the build tree or of
// the installation), or the bare name for PATH.
std::string ProgramBesideThis() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        std::string exe(buffer, static_cast<size_t>(n));
        // When there is no slash, rfind gives npos, npos + 1 wraps to 0, and substr keeps nothing,
        // so only the bare name is tried.
        std::string beside = exe.substr(0, exe.rfind('/') + 1) + "zorvek";
        if (access(beside.c_str(), X_OK) == 0)
            return beside;
    }
    return "zorvek";
}

// The value of key in the entry's text, or empty.
std::string Value(const std::string& text, const std::string& key) {
    // Scans line by line and matches only at a line start; the first match wins and its value runs
    // to the line end, so "Hidden=true" gives "true" for key Hidden.
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        // Comparing key.size() + 1 characters includes the '=', so "HiddenX=true" does not match
        // key Hidden.
        if (text.compare(at, key.size() + 1, key + "=") == 0)
            return text.substr(at + key.size() + 1, end - at - key.size() - 1);
        at = end + 1;
    }
    return {};
}

} // namespace

CAutostart::CAutostart(std::string configHome, std::string program)
    : m_configHome(std::move(configHome)), m_program(std::move(program)) {
    if (m_configHome.empty())
        m_configHome = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules allow only absolute paths; an empty
    // HOME falls back to /tmp.
    if (m_configHome.empty() || m_configHome[0] != '/')
        m_configHome = paths::Join(Env("HOME").empty() ? "/tmp" : Env("HOME"), ".config");
    if (m_program.empty())
        m_program = ProgramBesideThis();
}

std::string CAutostart::EntryPath() const {
    return paths::Join(paths::Join(m_configHome, "autostart"), kEntryName);
}

bool CAutostart::IsEnabled() const {
    std::string text;
    if (json::ReadFileText(EntryPath(), text) != json::FileState::kRead)
        return false;
    // A missing or unreadable entry counts as off; otherwise only an explicit Hidden=true or
    // X-GNOME-Autostart-enabled=false switches it off.
    return Value(text, "Hidden") != "true" && Value(text, "X-GNOME-Autostart-enabled") != "false";
}

bool CAutostart::SetEnabled(bool enabled, std::string& error) {
    error.clear();
    const std::string path = EntryPath();
    if (!enabled) {
        if (json::RemoveFile(path))
            return true;
        error = path + ": cannot remove it: " + std::strerror(errno);
        return false;
    }
    if (!json::MakeFolders(paths::Join(m_configHome, "autostart"))) {
        error = paths::Join(m_configHome, "autostart") +
                ": cannot make the folder: " + std::strerror(errno);
        return false;
    }
    if (json::WriteFileAtomically(path, EntryText(m_program)) != 0) {
        error = path + ": cannot write it: " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string CAutostart::ExecArgument(const std::string& program) {
    // An empty program is never plain, so it is written as a quoted empty string.
    bool plain = !program.empty();
    for (char c : program) {
        // Any space, quote, shell metacharacter, '=' or '%' forces quoting: "/opt/my app/zorvek"
        // becomes "\"/opt/my app/zorvek\"".
        if (std::strchr(" \t\n\"'\\><~|&;$*?#()`%=", c))
            plain = false;
    }
    if (plain)
        return program;
    std::string quoted = "\"";
    for (char c : program) {
        // Inside the double quotes these four characters need a backslash: the program /a$b is
        // written as "/a\$b" with its quotes.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // A literal % is written %% in an Exec line.
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string CAutostart::EntryText(const std::string& program) {
    // The Exec line ends in " --tray", and the entry is written with
    // X-GNOME-Autostart-enabled=true, so IsEnabled reports it as on.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=ZORVEK Z8 PRO\n"
           "Comment=Keeps the devices' profiles and lighting, from the tray\n"
           "Icon=io.zorvek.Z8Pro\n"
           "Exec=" +
           ExecArgument(program) +
           " --tray\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

} // namespace zorvek::core
