// The running instance's service on a private session bus: single instance,
// every method reaching its callback, the device query, the announcement
// signal, suspend and resume, and the introspection file.
#include "core/bus/CAppBus.h"
#include "core/bus/DeviceQueryBlock.h"
#include "tests/bus/BusFixture.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <filesystem>
#include <memory>

namespace zorvek::bus::test {
namespace {

using ::testing::ElementsAre;

class AppBusTest : public BusFixture {};

TEST_F(AppBusTest, SecondClaimFailsAndBringsTheFirstForward) {
    auto first = std::make_unique<CAppBus>();
    Record(*first);
    ASSERT_TRUE(first->ClaimSingleInstance());
    EXPECT_TRUE(first->IsOnSessionBus());
    EXPECT_TRUE(first->ClaimSingleInstance()); // a repeated claim keeps the name

    {
        CAppBus second;
        EXPECT_FALSE(second.ClaimSingleInstance());
        EXPECT_FALSE(second.IsOnSessionBus());
    }
    ASSERT_TRUE(WaitFor([&] { return !events.empty(); }));
    EXPECT_THAT(events, ElementsAre("activate"));

    // Once the first instance is gone, the next start is the first again.
    first.reset();
    EXPECT_TRUE(CAppBus().ClaimSingleInstance());
}

struct MethodCase {
    const char* method;
    QVariantList args;
    std::string expected;
};

QVariantList IntList(int count, int first) {
    QList<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(first + i);
    return {QVariant::fromValue(values)};
}

std::string Counting(const char* name, std::size_t size, int count) {
    std::vector<int32_t> values(size, 0);
    for (int i = 0; i < count; ++i)
        values[static_cast<std::size_t>(i)] = i + 1;
    return MusicEvent(name, values);
}

TEST_F(AppBusTest, EachMethodReachesItsCallbackWithItsValues) {
    const MethodCase cases[] = {
        {"Activate", {}, "activate"},
        {"Game_Start", {0, 7}, "game Game_Start 0 7"},
        {"Game_End", {1, -3}, "game Game_End 1 -3"},
        {"Game_Kill", {2, 21}, "game Game_Kill 2 21"},
        {"Game_Death", {1, 2147483647}, "game Game_Death 1 2147483647"},
        {"GameColour", {255, 128, -4}, "game colour 255 128 -4"},
        {"RequestLightControl", {true}, "light take"},
        {"RequestLightControl", {false}, "light release"},
        {"ReportInstaller", {4, 55}, "installer 4 55"},
        {"ReportInstaller", {3, 0}, "installer 3 0"},
        // Music blocks always reach the program at their buffer's length:
        // short ones are filled with zeros, long ones cut.
        {"MusicSpectrum", IntList(3, 1), "spectrum 500: 1 2 3"},
        {"MusicSpectrum", IntList(600, 1), Counting("spectrum", 500, 500)},
        {"MusicSpectrum", IntList(0, 1), "spectrum 500:"},
        {"MusicLevels", IntList(6, 1), "levels 6: 1 2 3 4 5 6"},
        {"MusicLevels", IntList(9, 1), "levels 6: 1 2 3 4 5 6"},
        {"MusicLevels", IntList(2, -5), "levels 6: -5 -4"},
    };
    CAppBus bus;
    Record(bus);
    ASSERT_TRUE(bus.ClaimSingleInstance());
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.expected);
        events.clear();
        const QDBusMessage reply = Call(QLatin1String(c.method), c.args);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
        EXPECT_THAT(events, ElementsAre(c.expected));
    }
}

TEST_F(AppBusTest, UnsetCallbacksIgnoreTheirMessages) {
    CAppBus bus;
    ASSERT_TRUE(bus.ClaimSingleInstance());
    EXPECT_EQ(Call("Game_Start", {1, 2}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(Call("MusicSpectrum", IntList(5, 1)).type(), QDBusMessage::ReplyMessage);
}

std::vector<uint32_t> Block(const QDBusMessage& reply) {
    std::vector<uint32_t> values;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return values;
    const QVariant first = reply.arguments().first();
    QList<uint> list;
    if (first.canConvert<QDBusArgument>())
        first.value<QDBusArgument>() >> list;
    else
        list = first.value<QList<uint>>();
    values.assign(list.begin(), list.end());
    return values;
}

TEST_F(AppBusTest, DeviceQueryAnswersTheBlockAtItsFullLength) {
    CAppBus bus;
    ASSERT_TRUE(bus.ClaimSingleInstance());

    // Without an answer the query fails rather than returning made-up data.
    EXPECT_EQ(Call("QueryDevices").type(), QDBusMessage::ErrorMessage);

    const std::vector<uint32_t> block = BuildDeviceQueryBlock(
        {{0x1234, 0x5678, 1}, {0x1234, 0x5679, 9}, {0x4321, 1, 2}, {1, 2, 6}});
    bus.OnDeviceQuery = [&] { return block; };
    EXPECT_EQ(Block(Call("QueryDevices")), block);

    bus.OnDeviceQuery = [] { return std::vector<uint32_t>{2, 3, 0, 2}; };
    std::vector<uint32_t> padded(kDeviceQueryValues, 0);
    padded[0] = 2, padded[1] = 3, padded[3] = 2;
    EXPECT_EQ(Block(Call("QueryDevices")), padded);

    bus.OnDeviceQuery = [] { return std::vector<uint32_t>(300, 7); };
    EXPECT_EQ(Block(Call("QueryDevices")), std::vector<uint32_t>(kDeviceQueryValues, 7));
}

class SignalSink : public QObject {
    Q_OBJECT
public:
    std::vector<bool> seen;
public slots:
    void Announced(bool on) { seen.push_back(on); }
};

TEST_F(AppBusTest, AnnouncementReachesListeners) {
    CAppBus bus;
    bus.AnnounceLightControl(true); // before the claim: nowhere to send, no crash
    ASSERT_TRUE(bus.ClaimSingleInstance());
    SignalSink sink;
    QDBusConnection client = Client();
    ASSERT_TRUE(client.connect(QString(), QLatin1String(kObjectPath), QLatin1String(kInterfaceName),
                               QStringLiteral("LightControlAnnounced"), &sink,
                               SLOT(Announced(bool))));
    // The match rule is in place once a round trip through the daemon is done.
    ASSERT_TRUE(client.interface()->isServiceRegistered(QLatin1String(kServiceName)));

    bus.AnnounceLightControl(true);
    bus.AnnounceLightControl(false);
    ASSERT_TRUE(WaitFor([&] { return sink.seen.size() == 2; }));
    EXPECT_THAT(sink.seen, ElementsAre(true, false));
}

void SendPrepareForSleep(QDBusConnection bus, bool start) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    signal << start;
    bus.send(signal);
}

TEST_F(AppBusTest, LogindSleepSignalReachesOnSleep) {
    QDBusConnection login = Client();
    ASSERT_TRUE(login.registerService(QStringLiteral("org.freedesktop.login1")));
    CAppBus bus;
    Record(bus);
    ASSERT_TRUE(bus.ClaimSingleInstance());
    // The subscription is in place once the instance answers a call.
    ASSERT_EQ(Call("RequestLightControl", {true}).type(), QDBusMessage::ReplyMessage);
    events.clear();

    // The same signal from anyone but logind is not a sleep.
    SendPrepareForSleep(Client(), true);
    SendPrepareForSleep(login, true);
    SendPrepareForSleep(login, false);
    ASSERT_TRUE(WaitFor([&] { return events.size() >= 2; }));
    ASSERT_EQ(Call("Activate").type(), QDBusMessage::ReplyMessage);
    EXPECT_THAT(events, ElementsAre("sleep", "resume", "activate"));
}

TEST_F(AppBusTest, MissingSystemBusIsSkippedQuietly) {
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + m_runtimeDir + "/none").c_str(), 1);
    CAppBus bus;
    Record(bus);
    ASSERT_TRUE(bus.ClaimSingleInstance());
    EXPECT_TRUE(bus.IsOnSessionBus());
    ASSERT_EQ(Call("Activate").type(), QDBusMessage::ReplyMessage);
    EXPECT_THAT(events, ElementsAre("activate"));
}

// Without a session bus the instance lock file decides; it is free again once
// its holder is gone.
TEST_F(AppBusTest, LockFileStandsInWithoutSessionBus) {
    const std::string deadAddress = "unix:path=" + m_runtimeDir + "/no-bus-here";
    for (const char* address : {"", deadAddress.c_str()}) {
        SCOPED_TRACE(address);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
        auto first = std::make_unique<CAppBus>();
        ASSERT_TRUE(first->ClaimSingleInstance());
        EXPECT_FALSE(first->IsOnSessionBus());
        first->AnnounceLightControl(true); // no bus: nothing happens
        EXPECT_TRUE(std::filesystem::exists(m_runtimeDir + "/zorvek-z8pro.lock"));
        EXPECT_FALSE(CAppBus().ClaimSingleInstance());
        first.reset();
        EXPECT_TRUE(CAppBus().ClaimSingleInstance());
    }
}

// An instance without the bus and one with it exclude each other; the one
// that loses gives the bus name back.
TEST_F(AppBusTest, LockFileAlsoGuardsInstancesOnTheBus) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    auto withoutBus = std::make_unique<CAppBus>();
    ASSERT_TRUE(withoutBus->ClaimSingleInstance());

    ::setenv("DBUS_SESSION_BUS_ADDRESS", m_bus.Address().c_str(), 1);
    EXPECT_FALSE(CAppBus().ClaimSingleInstance());
    withoutBus.reset();
    CAppBus onBus;
    ASSERT_TRUE(onBus.ClaimSingleInstance());
    EXPECT_TRUE(onBus.IsOnSessionBus());

    ::setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    EXPECT_FALSE(CAppBus().ClaimSingleInstance());
}

// The interface as the program registers it, compared with the file that
// documents it: methods and signals with their arguments' names, types and
// directions (a method's result may go unnamed).
std::vector<std::string> Members(const QString& xml) {
    std::vector<std::string> members;
    QXmlStreamReader reader(xml);
    bool inInterface = false;
    std::string* current = nullptr;
    bool inSignal = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const QString tag = reader.name().toString();
        if (reader.isStartElement() && tag == "interface")
            inInterface = reader.attributes().value("name") == QLatin1String(kInterfaceName);
        else if (reader.isEndElement() && tag == "interface")
            inInterface = false;
        if (!inInterface || !reader.isStartElement())
            continue;
        const auto attribute = [&](const char* name) {
            return reader.attributes().value(QLatin1String(name)).toString().toStdString();
        };
        if (tag == "method" || tag == "signal") {
            inSignal = tag == "signal";
            members.push_back(tag.toStdString() + " " + attribute("name"));
            current = &members.back();
        } else if (tag == "arg" && current != nullptr) {
            // A signal's arguments are always out; a method's result may be unnamed.
            const std::string direction = inSignal ? "out" : attribute("direction");
            const bool result = !inSignal && direction == "out";
            *current +=
                " " + (result ? "" : attribute("name")) + ":" + attribute("type") + ":" + direction;
        }
    }
    std::sort(members.begin(), members.end());
    return members;
}

TEST_F(AppBusTest, RegisteredInterfaceMatchesTheIntrospectionFile) {
    QFile file(QStringLiteral(ZORVEK_DBUS_XML));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString documented = QString::fromUtf8(file.readAll());

    CAppBus bus;
    ASSERT_TRUE(bus.ClaimSingleInstance());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kServiceName), QLatin1String(kObjectPath),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    QDBusPendingCall pending = Client().asyncCall(call);
    ASSERT_TRUE(WaitFor([&] { return pending.isFinished(); }));
    ASSERT_FALSE(pending.isError());
    const QString registered = pending.reply().arguments().value(0).toString();

    const std::vector<std::string> expected = Members(documented);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Members(registered), expected) << qPrintable(registered);
}

} // namespace
} // namespace zorvek::bus::test

#include "AppBusTest.moc"
