/*
 * Opens a private, uniquely named connection to the system bus and subscribes to logind's
 * PrepareForSleep, passing each signal's flag to the callback given at construction. Once a
 * connection is held, Start does nothing more, and the destructor closes that connection.
 */
#include "core/bus/CSleepWatcher.h"

#include "common/Log.h"
#include "core/bus/BusAddress.h"

#include <QDBusConnection>

namespace zorvek::bus {

CSleepWatcher::CSleepWatcher(std::function<void(bool)> report) : m_report(std::move(report)) {}

CSleepWatcher::~CSleepWatcher() {
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

bool CSleepWatcher::Start() {
    if (!m_connectionName.isEmpty())
        return true;
    const std::string address = SystemBusAddress();
    if (address.empty())
        return false;
    const QString name = UniqueConnectionName("zorvek-system");
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address), name);
    if (!bus.isConnected()) {
        // A failed connection stays registered under its name, so it is dropped here.
        QDBusConnection::disconnectFromBus(name);
        ZLOG_DEBUG("bus", "no system bus; suspend and resume are not followed");
        return false;
    }
    // The name is kept before subscribing, so the destructor closes the connection even when the
    // subscription fails.
    m_connectionName = name;
    const bool ok = bus.connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(PrepareForSleep(bool)));
    if (!ok)
        ZLOG_DEBUG("bus", "cannot follow logind's PrepareForSleep");
    return ok;
}

void CSleepWatcher::PrepareForSleep(bool start) {
    ZLOG_INFO("bus", start ? "system suspends" : "system resumed");
    if (m_report)
        m_report(start);
}

} // namespace zorvek::bus
