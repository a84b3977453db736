/*
 * Shared setup for the bus tests: each test gets a private bus whose address is used as both the
 * session and system bus, and its own runtime folder. The three environment variables involved are
 * saved in SetUp and restored in TearDown. Client opens a fresh named connection for every use,
 * and Call and WaitFor keep the Qt event loop running until a reply or condition arrives. Record
 * turns every CAppBus callback into a line of text in events, which tests compare with expected
 * lines.
 */
#include "tests/bus/BusFixture.h"

#include "core/bus/BusAddress.h"

#include <QCoreApplication>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <cstdlib>
#include <filesystem>

namespace zorvek::bus::test {

namespace {
constexpr int kWaitMs = 5000;
// SetUp saves these variables and TearDown restores them, because SetUp overwrites them and some
// tests change them again.
const char* const kEnvironment[] = {"DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS",
                                    "XDG_RUNTIME_DIR"};
} // namespace

// Only one QCoreApplication can exist per process, so it is created once and kept. argc and argv
// are static because Qt keeps references to them for the application's lifetime.
void BusFixture::SetUpTestSuite() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "zorvek_bus_tests";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}

void BusFixture::SetUp() {
    for (const char* name : kEnvironment) {
        const char* value = std::getenv(name);
        // "\x01" marks a variable that was not set, so TearDown unsets it again instead of setting
        // it to an empty value.
        m_savedEnv.emplace_back(name, value != nullptr ? value : std::string("\x01"));
    }
    ASSERT_TRUE(m_bus.Start());
    // mkdtemp replaces the XXXXXX in place, so the template must be a writable array.
    char folder[] = "/tmp/zorvek-run-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    m_runtimeDir = folder;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", m_bus.Address().c_str(), 1);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.Address().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", m_runtimeDir.c_str(), 1);
}

// Client connections are closed before the bus is stopped.
void BusFixture::TearDown() {
    for (const QString& name : m_clients)
        QDBusConnection::disconnectFromBus(name);
    m_clients.clear();
    for (const auto& [name, value] : m_savedEnv) {
        if (value == "\x01")
            ::unsetenv(name.c_str());
        else
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    m_savedEnv.clear();
    m_bus.Stop();
    std::error_code error;
    // The runtime folder path is still empty if SetUp stopped before mkdtemp.
    if (!m_runtimeDir.empty())
        std::filesystem::remove_all(m_runtimeDir, error);
}

// Runs Qt events in waits of at most 20 ms until done is true or 5000 ms have passed. done is
// checked once more at the end, so a condition that becomes true at the deadline still counts.
bool BusFixture::WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(kWaitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// Each call gets a new unique connection name, so every client is a separate peer on the bus. The
// names are kept so TearDown can close them.
QDBusConnection BusFixture::Client() {
    const QString name = UniqueConnectionName("test-client");
    m_clients.push_back(name);
    return QDBusConnection::connectToBus(QString::fromStdString(m_bus.Address()), name);
}

QDBusMessage BusFixture::Call(const QString& method, const QVariantList& args) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kServiceName), QLatin1String(kObjectPath),
                                       QLatin1String(kInterfaceName), method);
    call.setArguments(args);
    QDBusPendingCall pending = Client().asyncCall(call, kWaitMs);
    WaitFor([&] { return pending.isFinished(); });
    return pending.reply();
}

void BusFixture::Record(CAppBus& bus) {
    bus.OnActivate = [this] { events.push_back("activate"); };
    bus.OnGameEvent = [this](const std::string& name, int32_t w, int32_t v) {
        events.push_back("game " + name + " " + std::to_string(w) + " " + std::to_string(v));
    };
    bus.OnGameColour = [this](int32_t red, int32_t green, int32_t blue) {
        events.push_back("game colour " + std::to_string(red) + " " + std::to_string(green) + " " +
                         std::to_string(blue));
    };
    bus.OnLightControlRequest = [this](bool take) {
        events.push_back(take ? "light take" : "light release");
    };
    bus.OnInstallerReport = [this](int32_t code, int32_t value) {
        events.push_back("installer " + std::to_string(code) + " " + std::to_string(value));
    };
    bus.OnMusicSpectrum = [this](const std::vector<int32_t>& values) {
        events.push_back(MusicEvent("spectrum", values));
    };
    bus.OnMusicLevels = [this](const std::vector<int32_t>& values) {
        events.push_back(MusicEvent("levels", values));
    };
    bus.OnSleep = [this](bool suspending) { events.push_back(suspending ? "sleep" : "resume"); };
}

// Writes the name, the block's length and the values up to the last nonzero one. For example, a
// 500-value block starting 1, 2, 3 followed by zeros gives "spectrum 500: 1 2 3", and an all-zero
// block gives "spectrum 500:".
std::string MusicEvent(const char* name, const std::vector<int32_t>& values) {
    std::string text = std::string(name) + " " + std::to_string(values.size()) + ":";
    std::size_t used = values.size();
    while (used > 0 && values[used - 1] == 0)
        --used;
    for (std::size_t i = 0; i < used; ++i)
        text += " " + std::to_string(values[i]);
    return text;
}

} // namespace zorvek::bus::test
