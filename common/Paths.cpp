/*
 * Resolves the resource, data and configuration folders from per-process overrides, XDG
 * environment variables and the executable's location. Each lookup checks its override under one
 * shared mutex. Without an override, the default is computed anew on every call and never stored.
 * Join glues pieces with a single slash, and ExecutableDir reads /proc/self/exe.
 */
#include "common/Paths.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace zorvek::paths {
namespace {

std::mutex g_mutex;
std::string g_resourceDir;
std::string g_userDataDir;
std::string g_userConfigDir;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string HomeDir() {
    std::string home = Env("HOME");
    // An unset or empty HOME falls back to /tmp.
    return home.empty() ? std::string("/tmp") : home;
}

} // namespace

std::string ExecutableDir() {
    char buffer[4096];
    // readlink does not NUL-terminate, so one byte is kept spare and the string is built from the
    // returned length n.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    std::string exe(buffer, static_cast<size_t>(n));
    auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

// Only the seam is looked at: ("a/", "/b") gives "a/b", ("a", "b") gives "a/b", ("", "b") gives
// "b".
std::string Join(const std::string& a, const std::string& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    bool aSlash = a.back() == '/';
    bool bSlash = b.front() == '/';
    if (aSlash && bSlash)
        return a + b.substr(1);
    if (aSlash || bSlash)
        return a + b;
    return a + "/" + b;
}

std::string ResourceDir() {
    {
        std::lock_guard lock(g_mutex);
        // An override is returned as set; the environment is read only while it is empty.
        if (!g_resourceDir.empty())
            return g_resourceDir;
    }
    // A set ZORVEK_RESOURCE_DIR is used as it is, without Join.
    std::string env = Env("ZORVEK_RESOURCE_DIR");
    if (!env.empty())
        return env;
    return Join(ExecutableDir(), "../share/zorvek");
}

std::string UserDataDir() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_userDataDir.empty())
            return g_userDataDir;
    }
    std::string base = Env("XDG_DATA_HOME");
    if (base.empty())
        base = Join(HomeDir(), ".local/share");
    // The folder under the data root is kProductFolder, which contains spaces; callers must treat
    // the result as one path.
    return Join(base, kProductFolder);
}

std::string UserConfigDir() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_userConfigDir.empty())
            return g_userConfigDir;
    }
    std::string base = Env("XDG_CONFIG_HOME");
    if (base.empty())
        base = Join(HomeDir(), ".config");
    return Join(base, "zorvek");
}

std::string UserRuntimeDir() {
    return Env("XDG_RUNTIME_DIR");
}

void SetResourceDir(const std::string& dir) {
    std::lock_guard lock(g_mutex);
    g_resourceDir = dir;
}

void SetUserDataDir(const std::string& dir) {
    std::lock_guard lock(g_mutex);
    g_userDataDir = dir;
}

void SetUserConfigDir(const std::string& dir) {
    std::lock_guard lock(g_mutex);
    g_userConfigDir = dir;
}

} // namespace zorvek::paths
