#pragma once

#include <QDBusConnection>
#include <QObject>
#include <functional>

// Follows logind's PrepareForSleep signal on the system bus and reports
// suspend (true) and resume (false) on the thread of the event loop.
// Without a system bus it stays idle.
namespace zorvek::bus {

class CSleepWatcher : public QObject {
    Q_OBJECT

public:
    explicit CSleepWatcher(std::function<void(bool suspending)> report);
    ~CSleepWatcher() override;

    // Connects to the system bus ($DBUS_SYSTEM_BUS_ADDRESS, else the standard
    // socket when it exists) and subscribes. Returns false, quietly, when
    // there is no system bus.
    bool Start();

private slots:
    void PrepareForSleep(bool start);

private:
    std::function<void(bool)> m_report;
    QString m_connectionName;
};

} // namespace zorvek::bus
