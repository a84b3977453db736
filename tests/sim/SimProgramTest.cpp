// zorvek-sim as a program: serving with stdin closed, commands on stdin,
// clean exit on SIGTERM and on "quit".

#include "BusTestClient.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zorvek::sim {
namespace {

using test::BusTestClient;

// zorvek-sim running with a pipe on its stdin and one on its stdout.
class SimProcess {
public:
    explicit SimProcess(const std::string& address) {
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
        char* argv[] = {program.data(), const_cast<char*>("--devices"), devices.data(),
                        const_cast<char*>(address.c_str()), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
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

} // namespace
} // namespace zorvek::sim
