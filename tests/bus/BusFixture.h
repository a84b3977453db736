#pragma once

#include "core/bus/CAppBus.h"
#include "tests/bus/CPrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Each test gets its own bus daemon, used as both session and system bus,
// and its own runtime folder for the instance lock. The process environment
// points at them for the test's duration.
namespace zorvek::bus::test {

class BusFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs the event loop until `done` holds or 5 s pass; returns `done()`.
    static bool WaitFor(const std::function<bool()>& done);
    // A new client connection to the test's bus.
    QDBusConnection Client();
    // Calls a method of the running instance from a client connection and
    // waits for the answer while the event loop runs.
    QDBusMessage Call(const QString& method, const QVariantList& args = {});
    // Makes every callback of `bus` append a line to `events`.
    void Record(CAppBus& bus);

    CPrivateBus m_bus;
    std::string m_runtimeDir;
    std::vector<std::string> events;

private:
    std::vector<std::pair<std::string, std::string>> m_savedEnv;
    std::vector<QString> m_clients;
};

// "spectrum"/"levels" event text: the name, the value count, then the values
// up to the last non-zero one.
std::string MusicEvent(const char* name, const std::vector<int32_t>& values);

} // namespace zorvek::bus::test
