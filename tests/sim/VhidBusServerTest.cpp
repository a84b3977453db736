/*
 * Tests VhidBusServer, which offers named nodes over a Unix sequenced-packet socket to clients
 * such as BusTestClient. Clients send one-letter packets ('L' to list, 'W' and 'S' for output and
 * control reports, 'N' to watch) and get lower-case answers or 'I' input reports back. The fixture
 * registers two nodes whose RecordingHandler stores every output report; for a control report it
 * also pushes an input report back through the server before returning its status. Other tests
 * check start-stop cycles for leaked descriptors and threads, calls from another thread during
 * start and stop, socket paths and permissions, and address length limits.
 */
#include "sim/VhidBusServer.h"

#include "BusTestClient.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zorvek::sim {
namespace {

using test::BusTestClient;

// Records the output reports of a node; answers control reports with the
// status given, sending one input report first.
class RecordingHandler : public VhidNodeHandler {
public:
    // Called by the server for each 'W' or 'S' packet on a channel opened on this node, with
    // control true for 'S'. It records under the mutex because the test thread reads the reports.
    // For a control report it sends the same bytes back as input before returning controlStatus,
    // which the server sends as the answer.
    int OnOutputReport(const uint8_t* report, size_t length, bool control) override {
        std::lock_guard<std::mutex> lock(mutex);
        reports.emplace_back(report, report + length);
        controls.push_back(control);
        if (control && server != nullptr)
            server->SendInput(node, report, length);
        return controlStatus;
    }
    // Returns a copy taken under the lock, so the caller can compare it while the server keeps
    // calling OnOutputReport.
    std::vector<std::vector<uint8_t>> Reports() {
        std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }

    std::mutex mutex;
    std::vector<std::vector<uint8_t>> reports;
    // Runs parallel to reports: true where that report came as a control report.
    std::vector<bool> controls;
    // server and node are set in SetUp only after AddNode returns the id; while server is null,
    // control reports are recorded but nothing is sent back.
    VhidBusServer* server = nullptr;
    uint64_t node = 0;
    // Atomic because the test changes it between packets while the server thread reads it.
    std::atomic<int> controlStatus{0};
};

// Builds a node's description where only the name and product vary. The descriptor is a fixed
// 8-byte table that the listing test expects back as hex.
VhidNodeInfo Node(const std::string& name, uint16_t product) {
    VhidNodeInfo info;
    info.name = name;
    info.vendor = 0x320F;
    info.product = product;
    info.version = 0x0105;
    info.interfaceNumber = 1;
    info.descriptor = {0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01, 0xC0};
    return info;
}

class VhidBusServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The nodes are added before Start; AddNode returns a nonzero id on success.
        alphaId = server.AddNode(Node("alpha", 0x7074), &alpha);
        betaId = server.AddNode(Node("beta.2_x", 0x221D), &beta);
        // Each handler needs the server and its own id to send input from inside OnOutputReport.
        alpha.server = beta.server = &server;
        alpha.node = alphaId;
        beta.node = betaId;
        ASSERT_TRUE(server.Start());
    }

    VhidBusServer server;
    RecordingHandler alpha;
    RecordingHandler beta;
    uint64_t alphaId = 0;
    uint64_t betaId = 0;
};

// 'L' gets one 'l' packet followed by JSON text, after which the server closes the connection.
TEST_F(VhidBusServerTest, ListingCarriesEveryNodeAndEndsTheConnection) {
    BusTestClient client(server.Address());
    ASSERT_TRUE(client.Send('L'));
    std::vector<uint8_t> packet;
    ASSERT_TRUE(client.Receive(packet));
    ASSERT_EQ(packet[0], 'l');
    EXPECT_TRUE(client.WaitClosed());

    Json::Value root;
    std::string errors;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    auto text = reinterpret_cast<const char*>(packet.data());
    // Parsing starts at text + 1 to skip the answer's letter.
    ASSERT_TRUE(reader->parse(text + 1, text + packet.size(), &root, &errors)) << errors;
    EXPECT_EQ(root["version"].asInt(), 1);
    ASSERT_EQ(root["nodes"].size(), 2u);
    const Json::Value& node = root["nodes"][0];
    EXPECT_EQ(node["name"].asString(), "alpha");
    EXPECT_EQ(node["bus"].asInt(), 3);
    EXPECT_EQ(node["vendor"].asInt(), 0x320F);
    EXPECT_EQ(node["product"].asInt(), 0x7074);
    EXPECT_EQ(node["version"].asInt(), 0x0105);
    EXPECT_EQ(node["interface"].asInt(), 1);
    // The descriptor comes back as lowercase hex, two digits per byte in order.
    EXPECT_EQ(node["descriptor"].asString(), "061cff0992a101c0");
    // Nodes are listed in the order they were added.
    EXPECT_EQ(root["nodes"][1]["name"].asString(), "beta.2_x");
}

// AddNode returns 0 to refuse a name: "alpha" is still registered by SetUp, and empty names, names
// with a space and names over 64 characters are refused. Exactly 64 characters is accepted, and
// that node can be removed again.
TEST_F(VhidBusServerTest, NodeNamesMustBeValidAndUnique) {
    RecordingHandler handler;
    EXPECT_EQ(server.AddNode(Node("alpha", 1), &handler), 0u);
    EXPECT_EQ(server.AddNode(Node("", 1), &handler), 0u);
    EXPECT_EQ(server.AddNode(Node("bad name", 1), &handler), 0u);
    EXPECT_EQ(server.AddNode(Node(std::string(65, 'a'), 1), &handler), 0u);
    uint64_t id = server.AddNode(Node(std::string(64, 'a'), 1), &handler);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(server.RemoveNode(id));
}

// Open returns the server's status byte. It is 0 for an existing node and 1 for an unknown name,
// including an empty name and "alph", a prefix of a real one, so names must match exactly. A
// second Open on a connection that already holds a node returns 2.
TEST_F(VhidBusServerTest, OpenAnswersItsStatus) {
    struct Case {
        std::string name;
        int status;
    } cases[] = {{"alpha", 0}, {"beta.2_x", 0}, {"gamma", 1}, {"", 1}, {"alph", 1}};
    for (const Case& c : cases) {
        BusTestClient client(server.Address());
        EXPECT_EQ(client.Open(c.name), c.status) << c.name;
    }
    BusTestClient twice(server.Address());
    ASSERT_EQ(twice.Open("alpha"), 0);
    EXPECT_EQ(twice.Open("beta.2_x"), 2);
}

// Two channels on alpha and one on beta.
TEST_F(VhidBusServerTest, InputReportsReachEveryChannelOfTheNodeInOrder) {
    BusTestClient first(server.Address());
    BusTestClient second(server.Address());
    BusTestClient other(server.Address());
    ASSERT_EQ(first.Open("alpha"), 0);
    ASSERT_EQ(second.Open("alpha"), 0);
    ASSERT_EQ(other.Open("beta.2_x"), 0);
    // ChannelCount counts the connections currently opened on that node.
    EXPECT_EQ(server.ChannelCount(alphaId), 2u);

    // 500 reports, each numbered in two bytes, low byte first (i = 300 gives 0x2C, 0x01), so both
    // lost and reordered reports show.
    constexpr int kReports = 500;
    for (int i = 0; i < kReports; ++i) {
        uint8_t report[3] = {3, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)};
        ASSERT_TRUE(server.SendInput(alphaId, report, sizeof report));
    }
    uint8_t marker[2] = {9, 9};
    // Sent after alpha's reports; other must get only this marker, which shows alpha's input never
    // reaches a channel of beta.
    ASSERT_TRUE(server.SendInput(betaId, marker, sizeof marker));

    // Each alpha channel must receive all 500 reports in order, each with 'I' in front.
    for (BusTestClient* client : {&first, &second}) {
        std::vector<uint8_t> packet;
        for (int i = 0; i < kReports; ++i) {
            ASSERT_TRUE(client->Receive(packet)) << i;
            ASSERT_EQ(packet, (std::vector<uint8_t>{'I', 3, static_cast<uint8_t>(i),
                                                    static_cast<uint8_t>(i >> 8)}));
        }
    }
    std::vector<uint8_t> packet;
    ASSERT_TRUE(other.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'I', 9, 9}));
}

TEST_F(VhidBusServerTest, OutputReportsReachTheHandlerAndControlReportsAreAnswered) {
    BusTestClient client(server.Address());
    ASSERT_EQ(client.Open("alpha"), 0);
    // An output report first, so the handler sees it before the two control reports.
    ASSERT_TRUE(client.Send('W', std::vector<uint8_t>{4, 1, 2}));
    std::vector<uint8_t> packet;
    for (int status : {0, 1}) {
        // Set before sending, so that the handler's return value is the status the client expects
        // in the 's' answer.
        alpha.controlStatus = status;
        ASSERT_TRUE(client.Send('S', std::vector<uint8_t>{0xFF, 0x22}));
        // The status answer comes before the input report the handler sent.
        ASSERT_TRUE(client.Receive(packet));
        EXPECT_EQ(packet, (std::vector<uint8_t>{'s', static_cast<uint8_t>(status)}));
        ASSERT_TRUE(client.Receive(packet));
        EXPECT_EQ(packet, (std::vector<uint8_t>{'I', 0xFF, 0x22}));
    }
    // The handler saw one 'W' and two 'S' packets: three reports, flagged false, true, true.
    auto reports = alpha.Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], (std::vector<uint8_t>{4, 1, 2}));
    EXPECT_EQ(alpha.controls, (std::vector<bool>{false, true, true}));
}

// Before any open, an unknown 'Z' and a 'W' get no answer, while 'S' is answered with status 1.
TEST_F(VhidBusServerTest, UnknownAndMisplacedPacketsAreIgnored) {
    BusTestClient client(server.Address());
    ASSERT_TRUE(client.Send('Z', std::string("junk")));
    ASSERT_TRUE(client.Send('W', std::vector<uint8_t>{4, 0}));
    std::vector<uint8_t> packet;
    ASSERT_TRUE(client.Send('S', std::vector<uint8_t>{4, 0}));
    ASSERT_TRUE(client.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'s', 1})) << "a report before any open fails";
    ASSERT_EQ(client.Open("alpha"), 0);
    // After the open, an unknown 'Q' and an empty 'W' are dropped without reaching the handler, so
    // the next packet is the answer to the 'S'.
    ASSERT_TRUE(client.Send('Q'));
    ASSERT_TRUE(client.Send('W'));
    ASSERT_TRUE(client.Send('S', std::vector<uint8_t>{7}));
    ASSERT_TRUE(client.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'s', 0}));
    // Only the control report {7} reached the handler.
    EXPECT_EQ(alpha.Reports(), (std::vector<std::vector<uint8_t>>{{7}}));
}

// RemoveNode succeeds once and then returns false. It closes only the removed node's channels, and
// SendInput to the old id fails, while beta keeps working.
TEST_F(VhidBusServerTest, RemovingANodeEndsItsChannelsOnly) {
    BusTestClient gone(server.Address());
    BusTestClient stays(server.Address());
    ASSERT_EQ(gone.Open("alpha"), 0);
    ASSERT_EQ(stays.Open("beta.2_x"), 0);
    ASSERT_TRUE(server.RemoveNode(alphaId));
    EXPECT_FALSE(server.RemoveNode(alphaId));
    EXPECT_TRUE(gone.WaitClosed());
    EXPECT_FALSE(server.SendInput(alphaId, std::vector<uint8_t>{1}.data(), 1));

    uint8_t report[1] = {5};
    ASSERT_TRUE(server.SendInput(betaId, report, 1));
    std::vector<uint8_t> packet;
    ASSERT_TRUE(stays.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'I', 5}));

    // A node that comes back under the same name is a new node.
    uint64_t again = server.AddNode(Node("alpha", 0x7074), &alpha);
    // A removed node's id is not reused, even under the same name.
    EXPECT_NE(again, alphaId);
    BusTestClient reopened(server.Address());
    EXPECT_EQ(reopened.Open("alpha"), 0);
}

// SendInput's fourth argument holds a report back. The undelayed report sent after it arrives
// first, so a delayed report does not block the channel.
TEST_F(VhidBusServerTest, DelayedInputReportsArrive) {
    BusTestClient client(server.Address());
    ASSERT_EQ(client.Open("alpha"), 0);
    uint8_t late[1] = {1};
    uint8_t now[1] = {2};
    ASSERT_TRUE(server.SendInput(alphaId, late, 1, 50));
    ASSERT_TRUE(server.SendInput(alphaId, now, 1));
    std::vector<uint8_t> packet;
    ASSERT_TRUE(client.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'I', 2}));
    ASSERT_TRUE(client.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'I', 1}));
}

TEST_F(VhidBusServerTest, AWatcherHearsOfEveryChangeOfTheNodes) {
    BusTestClient watcher(server.Address());
    // 'N' makes this connection a watcher, and the server answers it once with 'n'.
    ASSERT_TRUE(watcher.Send('N'));
    std::vector<uint8_t> packet;
    ASSERT_TRUE(watcher.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'n'})) << "the answer that the server watches";

    // Traffic that changes no node says nothing; each change says 'n' once.
    BusTestClient channel(server.Address());
    // Opening a channel and listing change no node, so the next packet the watcher gets must come
    // from the RemoveNode below.
    ASSERT_EQ(channel.Open("alpha"), 0);
    EXPECT_FALSE(BusTestClient::List(server.Address()).empty());
    ASSERT_TRUE(server.RemoveNode(alphaId));
    ASSERT_TRUE(watcher.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'n'}));
    RecordingHandler gamma;
    uint64_t gammaId = server.AddNode(Node("gamma", 0x7075), &gamma);
    ASSERT_TRUE(watcher.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'n'}));

    // A burst of changes may come as fewer notices, never as none.
    std::vector<RecordingHandler> burst(20);
    std::vector<uint64_t> ids;
    for (size_t i = 0; i < burst.size(); ++i)
        ids.push_back(server.AddNode(Node("burst" + std::to_string(i), 1), &burst[i]));
    for (uint64_t id : ids)
        ASSERT_TRUE(server.RemoveNode(id));
    ASSERT_TRUE(watcher.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'n'}));
    // Drains any further notices, waiting up to 100 each time; each must be 'n', and the loop ends
    // when none comes in that time.
    while (watcher.Receive(packet, 100))
        EXPECT_EQ(packet, (std::vector<uint8_t>{'n'}));

    // Whatever else a watcher sends is ignored; stopping the server ends the watch.
    ASSERT_TRUE(watcher.Send('O', std::string("beta.2_x")));
    ASSERT_TRUE(server.RemoveNode(gammaId));
    ASSERT_TRUE(watcher.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'n'})) << "no open answer";
    // Stopping the server closes the watcher's connection.
    server.Stop();
    EXPECT_TRUE(watcher.WaitClosed());
}

// Counts a directory's entries, including "." and "..", and returns 0 if it cannot be opened. The
// before and after counts are compared, so these fixed extras and the descriptor opendir holds
// while counting cancel out.
size_t CountEntries(const char* folder) {
    size_t count = 0;
    if (DIR* dir = opendir(folder)) {
        while (readdir(dir) != nullptr)
            ++count;
        closedir(dir);
    }
    return count;
}

TEST(VhidBusServerLifetime, StartsAndStopsRepeatedlyWithoutLeaks) {
    RecordingHandler handler;
    VhidBusServer server;
    ASSERT_NE(server.AddNode(Node("alpha", 1), &handler), 0u);
    // One round first: a sanitizer runtime starts a thread of its own with
    // the first thread it sees, which is not the server's.
    ASSERT_TRUE(server.Start());
    server.Stop();
    // The baseline is taken after the warm-up round, so that thread is already counted.
    size_t fds = CountEntries("/proc/self/fd");
    size_t threads = CountEntries("/proc/self/task");
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(server.Start());
        // A second Start must fail while the server is running.
        EXPECT_FALSE(server.Start()) << "already running";
        BusTestClient channel(server.Address());
        ASSERT_EQ(channel.Open("alpha"), 0);
        EXPECT_NE(BusTestClient::List(server.Address()).find("alpha"), std::string::npos);
        server.Stop();
        EXPECT_TRUE(channel.WaitClosed());
    }
    // Stop is called again on a stopped server before the counts are compared with the baseline.
    server.Stop();
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds);
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
}

// A second thread calls the accessors and SendInput in a loop while the main thread starts and
// stops the server 20 times. The test needs these to finish without a crash or hang and the server
// to end up stopped.
TEST(VhidBusServerLifetime, MayBeWatchedFromAnotherThreadWhileStartingAndStopping) {
    RecordingHandler handler;
    VhidBusServer server;
    uint64_t id = server.AddNode(Node("alpha", 1), &handler);
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        uint8_t report[1] = {1};
        while (!done) {
            server.IsRunning();
            server.Address();
            server.ChannelCount(id);
            server.SendInput(id, report, 1);
        }
    });
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(server.Start());
        server.Stop();
    }
    done = true;
    watcher.join();
    EXPECT_FALSE(server.IsRunning());
}

// A server offering node "alpha", and a fresh folder for a socket file.
class VhidBusServerPath : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the string's own buffer in place; the socket file goes at bus inside
        // the new folder.
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        path = folder + "/bus";
        server.AddNode(Node("alpha", 1), &handler);
    }
    // Stop comes first so the socket file is gone, because rmdir removes only an empty folder.
    void TearDown() override {
        server.Stop();
        rmdir(folder.c_str());
    }

    std::string folder = testing::TempDir() + "vhid-XXXXXX";
    std::string path;
    RecordingHandler handler;
    VhidBusServer server;
};

// A socket is bound to path and closed without unlinking, which leaves a socket file that nothing
// listens on. Start must still succeed twice, and the file must be gone afterwards.
TEST_F(VhidBusServerPath, ServesOnAFileSystemPath) {
    // A socket file left behind by a server that died is replaced.
    int stale = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(stale);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(server.Start(path));
        EXPECT_EQ(server.Address(), path);
        EXPECT_NE(BusTestClient::List(path).find("alpha"), std::string::npos);
        server.Stop();
    }
    struct stat st;
    EXPECT_NE(stat(path.c_str(), &st), 0) << "Stop removes the socket file";
}

TEST_F(VhidBusServerPath, SocketIsTheOwnersWhateverTheUmask) {
    // For every umask, including 0777, the socket file's mode must be exactly 0600 and the owner
    // must still be able to list.
    for (mode_t mask : {0000, 0022, 0077, 0777}) {
        mode_t old = umask(mask);
        bool started = server.Start(path);
        umask(old);
        ASSERT_TRUE(started) << std::oct << mask;
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << std::oct << mask;
        EXPECT_NE(BusTestClient::List(path).find("alpha"), std::string::npos);
        server.Stop();
    }
}

// Connects to address as user nobody in a child process and asks for the
// listing: 1 when the listing came, 0 when the connection was refused or
// closed without it, 2 when the child could not become that user.
int ListAsAnotherUser(const std::string& address) {
    // The address is built before fork so the child makes only system calls. A leading '@' means
    // an abstract name: sun_path[0] stays zero from the initialisation and the name follows it.
    // The length is the header plus the name plus one, which is the leading zero byte for an
    // abstract name and the terminating zero for a path; "@abc" gives the offset plus 4.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    bool abstract = address[0] == '@';
    std::string name = abstract ? address.substr(1) : address;
    std::memcpy(addr.sun_path + (abstract ? 1 : 0), name.data(), name.size());
    auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
    pid_t child = fork();
    if (child == 0) {
        // Only system calls from here on: the parent has other threads.
        constexpr uid_t kNobody = 65534;
        // The group is changed before the user, since once the user is nobody the process may no
        // longer change its group.
        if (syscall(SYS_setresgid, kNobody, kNobody, kNobody) != 0 ||
            syscall(SYS_setresuid, kNobody, kNobody, kNobody) != 0)
            _exit(2);
        int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0)
            _exit(0);
        char request = 'L';
        if (send(fd, &request, 1, MSG_NOSIGNAL) != 1)
            _exit(0);
        pollfd ready{fd, POLLIN, 0};
        char answer[4096];
        // Waits up to kWaitMs for an answer and counts as listed only when the first byte is 'l'.
        bool listed = poll(&ready, 1, BusTestClient::kWaitMs) == 1 &&
                      recv(fd, answer, sizeof answer, 0) > 0 && answer[0] == 'l';
        _exit(listed ? 1 : 0);
    }
    int status = 0;
    // Returns -1 when fork or waitpid fails or the child did not exit normally.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(VhidBusServerPath, ServesItsOwnUserOnly) {
    // The test is skipped without root, since only root can switch the child to another user.
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    // The folder is opened to others, so a refused connection on the path socket comes from the
    // socket's own mode and not from the folder.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    // A unique abstract name (the program's demo bus), a chosen one, a path.
    for (const std::string& address :
         {std::string(), "@zorvek-owner-test-" + std::to_string(getpid()), path}) {
        ASSERT_TRUE(server.Start(address));
        // Must be 0; a 2 would mean the child never became nobody, which also fails the check.
        EXPECT_EQ(ListAsAnotherUser(server.Address()), 0) << server.Address();
        EXPECT_NE(BusTestClient::List(server.Address()).find("alpha"), std::string::npos)
            << "the owner is still served";
        server.Stop();
    }
}

// sun_path holds 108 bytes, and an abstract name spends the first one on its leading zero. So 107
// characters fit and 108 give ENAMETOOLONG, a 200-character path is too long too, and "@" alone,
// an empty name, gives EINVAL.
TEST(VhidBusServerLifetime, AnAddressThatDoesNotFitSaysSo) {
    struct Case {
        std::string address;
        int error; // 0: served
    } cases[] = {
        {"@" + std::string(107, 'a'), 0}, // the longest abstract name
        {"@" + std::string(108, 'a'), ENAMETOOLONG},
        {"/tmp/" + std::string(200, 'a'), ENAMETOOLONG},
        {"@", EINVAL},
    };
    RecordingHandler handler;
    for (const Case& c : cases) {
        VhidBusServer server;
        server.AddNode(Node("alpha", 1), &handler);
        // errno is reset so that a value left over from earlier cannot satisfy the check.
        errno = 0;
        bool started = server.Start(c.address);
        EXPECT_EQ(started, c.error == 0) << c.address;
        if (started)
            EXPECT_NE(BusTestClient::List(c.address).find("alpha"), std::string::npos);
        else
            EXPECT_EQ(errno, c.error) << c.address;
    }
}

} // namespace
} // namespace zorvek::sim
