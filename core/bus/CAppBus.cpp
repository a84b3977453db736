#include "core/bus/CAppBus.h"

#include "common/Log.h"
#include "core/bus/BusAddress.h"
#include "core/bus/CBusService.h"
#include "core/bus/CInstanceLock.h"
#include "core/bus/CSleepWatcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace zorvek::bus {

namespace {

// How long a second instance waits for the first to answer its Activate.
constexpr int kActivateTimeoutMs = 5000;

enum class Claim { First, Second, Failed };

void AskToComeForward(const QDBusConnection& bus) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kServiceName), QLatin1String(kObjectPath),
                                       QLatin1String(kInterfaceName), QStringLiteral("Activate"));
    // The caller may be the thread that would serve the answer in tests and
    // tools; keep its event loop running while waiting.
    QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, kActivateTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        ZLOG_WARN("bus", "the running instance did not answer Activate: %s",
                  qPrintable(reply.errorMessage()));
}

Claim ClaimOnBus(QDBusConnection& bus, CBusService& service) {
    const auto options =
        QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals;
    if (!bus.registerObject(QLatin1String(kObjectPath), &service, options))
        return Claim::Failed;
    QDBusConnectionInterface* daemon = bus.interface();
    QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        daemon != nullptr ? daemon->registerService(QLatin1String(kServiceName),
                                                    QDBusConnectionInterface::DontQueueService,
                                                    QDBusConnectionInterface::DontAllowReplacement)
                          : QDBusReply<QDBusConnectionInterface::RegisterServiceReply>();
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Claim::First;
    bus.unregisterObject(QLatin1String(kObjectPath));
    if (!reply.isValid()) {
        ZLOG_WARN("bus", "cannot request the name %s: %s", kServiceName,
                  qPrintable(reply.error().message()));
        return Claim::Failed;
    }
    AskToComeForward(bus);
    return Claim::Second;
}

// Serves the interface on the session bus when there is one. Returns false
// only when another instance owns the name (it has been asked forward).
bool ClaimSessionBus(CBusService& service, QString& connectionName) {
    const std::string address = SessionBusAddress();
    if (address.empty())
        return true;
    const QString name = UniqueConnectionName("zorvek-session");
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address), name);
    const Claim claim = bus.isConnected() ? ClaimOnBus(bus, service) : Claim::Failed;
    if (claim == Claim::First) {
        connectionName = name;
        return true;
    }
    QDBusConnection::disconnectFromBus(name);
    if (claim == Claim::Second) {
        ZLOG_INFO("bus", "another instance runs; it was asked to come forward");
        return false;
    }
    ZLOG_INFO("bus", "no session bus at %s; the instance lock file decides", address.c_str());
    return true;
}

void ReleaseSessionBus(QString& connectionName) {
    if (connectionName.isEmpty())
        return;
    QDBusConnection bus(connectionName);
    bus.unregisterObject(QLatin1String(kObjectPath));
    bus.unregisterService(QLatin1String(kServiceName));
    QDBusConnection::disconnectFromBus(connectionName);
    connectionName.clear();
}

} // namespace

class CAppBusPrivate {
public:
    explicit CAppBusPrivate(CAppBus& owner) : service(owner) {}

    CBusService service;
    QString connectionName; // set while the interface is served
    CInstanceLock lock;
    std::unique_ptr<CSleepWatcher> sleep;
    bool claimed = false;
};

CAppBus::CAppBus() : d(std::make_unique<CAppBusPrivate>(*this)) {}

CAppBus::~CAppBus() {
    d->sleep.reset();
    ReleaseSessionBus(d->connectionName);
}

bool CAppBus::IsOnSessionBus() const {
    return !d->connectionName.isEmpty();
}

bool CAppBus::ClaimSingleInstance() {
    if (d->claimed)
        return true;
    if (!ClaimSessionBus(d->service, d->connectionName))
        return false;
    // The lock file is taken on the bus too, so that an instance started
    // without the session bus and one started with it still exclude each other.
    const std::string lockPath = CInstanceLock::DefaultPath();
    if (!d->lock.Acquire(lockPath)) {
        ZLOG_INFO("bus", "another instance holds %s", lockPath.c_str());
        ReleaseSessionBus(d->connectionName);
        return false;
    }
    d->claimed = true;
    d->sleep = std::make_unique<CSleepWatcher>([this](bool suspending) {
        if (OnSleep)
            OnSleep(suspending);
    });
    d->sleep->Start();
    return true;
}

void CAppBus::AnnounceLightControl(bool on) {
    if (!d->connectionName.isEmpty())
        d->service.Announce(on);
}

} // namespace zorvek::bus
