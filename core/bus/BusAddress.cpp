/*
 * Finds the session and system bus addresses, trying the environment variable first and then a
 * Unix socket that must exist. Connection names come from one process-wide counter shared by every
 * prefix.
 */
#include "core/bus/BusAddress.h"

#include "common/Paths.h"

#include <atomic>
#include <cstdlib>
#include <sys/stat.h>

namespace zorvek::bus {

namespace {

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and one set to empty text both come back empty, so both fall through to
    // the socket check.
    return value != nullptr ? std::string(value) : std::string();
}

bool IsSocket(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

std::string SessionBusAddress() {
    std::string address = FromEnvironment("DBUS_SESSION_BUS_ADDRESS");
    if (!address.empty())
        return address;
    const std::string runtime = paths::UserRuntimeDir();
    if (!runtime.empty() && IsSocket(runtime + "/bus"))
        return "unix:path=" + runtime + "/bus";
    return {};
}

std::string SystemBusAddress() {
    std::string address = FromEnvironment("DBUS_SYSTEM_BUS_ADDRESS");
    if (!address.empty())
        return address;
    const char* socket = "/var/run/dbus/system_bus_socket";
    if (IsSocket(socket))
        return std::string("unix:path=") + socket;
    return {};
}

QString UniqueConnectionName(const char* prefix) {
    static std::atomic<unsigned> counter{0};
    // The first call with "zorvek-session" gives "zorvek-session-1", and a following call with
    // "zorvek-system" gives "zorvek-system-2", because all prefixes share the counter.
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++counter);
}

} // namespace zorvek::bus
