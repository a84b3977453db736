// zorvek-sim as a program: serving with stdin closed, commands on stdin,
// clean exit on SIGTERM and on "quit", running out of file descriptors, and
// the reason it gives when it cannot serve.

#include "BusTestClient.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zorvek::sim {
namespace {

using test::BusTestClient;

// zorvek-sim running with a pipe on its stdin and one on its stdout.
class SimProcess {
public:
    explicit SimProcess(const std::string& address, std::vector<std::string> more = {}) {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string program = ZORVEK_SIM_PROGRAM;
        std::string devices = "all";
        std::vector<char*> argv = {program.data(), const_cast<char*>("--devices"), devices.data(),
                                   const_cast<char*>(address.c_str())};
        for (std::string& word : more)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_stdin = in[1];
        m_stdout = fdopen(out[0], "r");
    }
    ~SimProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        CloseStdin();
        if (m_stdout != nullptr)
            fclose(m_stdout);
    }

    std::string ReadLine() {
        char line[512];
        return m_stdout != nullptr && fgets(line, sizeof line, m_stdout) != nullptr ? line : "";
    }
    void Write(const std::string& text) {
        ssize_t written = write(m_stdin, text.data(), text.size());
        (void)written;
    }
    void CloseStdin() {
        if (m_stdin >= 0)
            close(m_stdin);
        m_stdin = -1;
    }
    // The exit status once the process ended within a generous bound, else -1.
    int WaitExit() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    FILE* m_stdout = nullptr;
};

std::string TestAddress() {
    return "@zorvek-sim-test-" + std::to_string(getpid());
}

TEST(SimProgramTest, ServesWithStdinClosedUntilTerminated) {
    SimProcess sim(TestAddress());
    ASSERT_GT(sim.Pid(), 0);
    EXPECT_EQ(sim.ReadLine(), "export ZORVEK_HID_BUS=" + TestAddress() + "\n");
    sim.CloseStdin();
    std::string listing = BusTestClient::List(TestAddress());
    for (const char* node : {"\"mouse\"", "\"mouse-receiver\"", "\"keyboard\"",
                             "\"keyboard-receiver\"", "\"pad\"", "\"headset\""})
        EXPECT_NE(listing.find(node), std::string::npos) << node;
    ASSERT_EQ(kill(sim.Pid(), SIGTERM), 0);
    EXPECT_EQ(sim.WaitExit(), 0);
}

TEST(SimProgramTest, RunsCommandsFromStdinUntilQuit) {
    SimProcess sim(TestAddress());
    ASSERT_GT(sim.Pid(), 0);
    sim.ReadLine();
    BusTestClient channel(TestAddress());
    ASSERT_EQ(channel.Open("mouse"), 0);
    sim.Write("event mouse 0x401\nunplug mouse\naddress\n");
    std::vector<uint8_t> packet;
    ASSERT_TRUE(channel.Receive(packet));
    EXPECT_EQ(packet, (std::vector<uint8_t>{'I', 3, 0x01, 0x04}));
    EXPECT_TRUE(channel.WaitClosed());
    EXPECT_EQ(sim.ReadLine(), TestAddress() + "\n");
    sim.Write("quit\n");
    EXPECT_EQ(sim.WaitExit(), 0);
}

TEST(SimProgramTest, KeepsTheDevicesMemoriesInItsStateFile) {
    char folderName[] = "/tmp/zorvek-sim-program-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::string state = std::string(folderName) + "/state.json";
    // The active on-device profile of the mouse, as the next run finds it.
    auto run = [&](const std::string& commands) {
        SimProcess sim(TestAddress(), {"--state", state});
        sim.ReadLine();
        sim.Write(commands + "memory mouse settings 0 1\nquit\n");
        std::string dump = sim.ReadLine();
        EXPECT_EQ(sim.WaitExit(), 0);
        return dump;
    };
    EXPECT_EQ(run("profile mouse 2\n"), "0000: 02\n");
    EXPECT_EQ(run(""), "0000: 02\n") << "kept across runs";

    std::ofstream(state) << "{ damaged";
    EXPECT_EQ(run(""), "0000: 00\n") << "a damaged file: the factory memory";
    std::ifstream kept(state + ".broken");
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{ damaged");
    std::filesystem::remove_all(folderName);
}

// The lowest file descriptor number process pid has free: the one its next
// accept would take.
int LowestFreeDescriptor(pid_t pid) {
    std::set<int> open;
    std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                open.insert(std::atoi(entry->d_name));
        }
        closedir(dir);
    }
    int fd = 0;
    while (open.count(fd) != 0)
        ++fd;
    return fd;
}

// Nanoseconds the threads of process pid have so far been running or ready
// to run (waiting for a processor): a thread that never sleeps adds the
// whole time, however busy the machine is; one that waits adds next to none.
double RunnableNanoseconds(pid_t pid) {
    double total = 0;
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
            double running = 0, waiting = 0;
            if (entry->d_name[0] != '.' && stat >> running >> waiting)
                total += running + waiting;
        }
        closedir(dir);
    }
    return total;
}

TEST(SimProgramTest, OutOfFileDescriptorsItWaitsAndKeepsServingItsClients) {
    SimProcess sim(TestAddress());
    ASSERT_GT(sim.Pid(), 0);
    sim.ReadLine();
    BusTestClient channel(TestAddress());
    ASSERT_EQ(channel.Open("mouse"), 0);
    // What the channel does below, done once before: the undefined-behaviour
    // sanitizer checks a type the first time it meets it, and needs a pipe
    // (two descriptors) to do so.
    sim.Write("event mouse 0x401\n");
    std::vector<uint8_t> packet;
    ASSERT_TRUE(channel.Receive(packet));

    rlimit plenty{};
    ASSERT_EQ(prlimit(sim.Pid(), RLIMIT_NOFILE, nullptr, &plenty), 0);
    rlimit none = plenty;
    none.rlim_cur = static_cast<rlim_t>(LowestFreeDescriptor(sim.Pid()));
    ASSERT_EQ(prlimit(sim.Pid(), RLIMIT_NOFILE, &none, nullptr), 0);
    BusTestClient waiting(TestAddress()); // waits in the listen queue
    ASSERT_TRUE(waiting.Connected());
    ASSERT_TRUE(waiting.Send('L'));

    double runnableBefore = RunnableNanoseconds(sim.Pid());
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(waiting.Receive(packet, 1000)) << "no descriptor to serve it with";
    sim.Write("event mouse 0x401\n");
    ASSERT_TRUE(channel.Receive(packet)) << "the open channel is still served";
    EXPECT_EQ(packet, (std::vector<uint8_t>{'I', 3, 0x01, 0x04}));
    double elapsed =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // A server that polled its ready listen socket again and again would
    // never sleep; one that rests is runnable next to never.
    EXPECT_LT(RunnableNanoseconds(sim.Pid()) - runnableBefore, 0.25 * elapsed)
        << "busy while it could not accept";

    ASSERT_EQ(prlimit(sim.Pid(), RLIMIT_NOFILE, &plenty, nullptr), 0);
    ASSERT_TRUE(waiting.Receive(packet)) << "served once descriptors are free again";
    EXPECT_EQ(packet[0], 'l');
}

// Runs zorvek-sim with arguments and stdin closed; its exit status and what
// it wrote on stderr.
std::pair<int, std::string> RunSim(const std::vector<std::string>& arguments) {
    int err[2];
    if (pipe(err) != 0)
        return {-1, ""};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::string program = ZORVEK_SIM_PROGRAM;
    std::vector<std::string> words = arguments;
    std::vector<char*> argv = {program.data()};
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    std::string text;
    char buffer[256];
    ssize_t got;
    while (spawned == 0 && (got = read(err[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(err[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return {-1, text};
    return {WEXITSTATUS(status), text};
}

TEST(SimProgramTest, AnAddressItCannotServeOnIsReportedWithItsReason) {
    struct Case {
        std::string address;
        std::string reason;
    } cases[] = {
        {"@" + std::string(200, 'z'), "File name too long"},
        {"/tmp/" + std::string(200, 'z'), "File name too long"},
        {"/nonexistent-folder/bus", "No such file or directory"},
    };
    for (const Case& c : cases) {
        auto [status, text] = RunSim({c.address});
        EXPECT_EQ(status, 1) << c.address;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(text.find("Success"), std::string::npos) << text;
    }
}

} // namespace
} // namespace zorvek::sim
