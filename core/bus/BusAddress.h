#pragma once

#include <QString>
#include <string>

// Where the session and system buses are, read from the environment each time
// (tests start their own bus daemons), and names for private connections.
namespace zorvek::bus {

// $DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus when that socket
// exists, else empty (no session bus; nothing is launched on demand).
std::string SessionBusAddress();
// $DBUS_SYSTEM_BUS_ADDRESS, else the standard system socket when it exists,
// else empty.
std::string SystemBusAddress();
// A connection name not used before in this process: prefix + counter.
QString UniqueConnectionName(const char* prefix);

} // namespace zorvek::bus
