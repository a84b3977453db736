/*
 * Runs a private PulseAudio daemon for one test program, plus a player that streams generated
 * sound into its sinks. Start makes a temporary folder and points this process's PULSE_SERVER and
 * PULSE_COOKIE into it. Launch then forks pulseaudio with a replaced environment and polls until
 * pactl reaches it. Kill and Restart act out a crash and a recovery on the same socket, and Stop
 * ends the daemon with SIGTERM and removes the folder. CTonePlayer's thread opens a playback
 * stream, writes 10 ms buffers from the current generator, and opens a new stream when a write
 * fails.
 */
#include "tests/lighting/music/CPrivatePulse.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zorvek::lighting::test {

namespace {

// Looks for an executable file named program in each PATH entry, using /usr/bin:/bin when PATH is
// unset. Empty entries are skipped, so "/a::/b" checks /a and then /b.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Using <= gives the text after the last colon its turn, including an empty one when PATH ends
    // in a colon.
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        std::string dir =
            list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

} // namespace

// Stopped when the program ends.
CPrivatePulse* CPrivatePulse::Shared() {
    // A function-local static is initialised once, even with concurrent first calls. A failed
    // start leaves it null for every later call, with no retry.
    static std::unique_ptr<CPrivatePulse> shared = [] {
        auto pulse = std::make_unique<CPrivatePulse>();
        if (!Available() || !pulse->Start())
            pulse.reset();
        return pulse;
    }();
    return shared.get();
}

CPrivatePulse::~CPrivatePulse() {
    Stop();
}

bool CPrivatePulse::Available() {
    return OnPath("pulseaudio");
}

bool CPrivatePulse::Start() {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/zorvek-pulse-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return false;
    }
    m_folder = pattern;
    std::filesystem::create_directories(m_folder + "/run");
    std::filesystem::create_directories(m_folder + "/home");
    m_socket = m_folder + "/run/native";
    // The value is overwritten. Libpulse clients in this process, and the pactl shells that system
    // starts, inherit it and reach this daemon.
    setenv("PULSE_SERVER", ("unix:" + m_socket).c_str(), 1);
    // No cookie file is looked up with an anonymous protocol.
    setenv("PULSE_COOKIE", (m_folder + "/home/cookie").c_str(), 1);
    return Launch();
}

bool CPrivatePulse::Launch() {
    const std::string home = m_folder + "/home";
    // The daemon gets only these variables. Its home, runtime and configuration folders all point
    // into the temporary folder.
    std::vector<std::string> env = {"HOME=" + home, "XDG_RUNTIME_DIR=" + m_folder + "/run",
                                    "XDG_CONFIG_HOME=" + home, "PATH=/usr/bin:/bin"};
    std::vector<std::string> args = {
        "pulseaudio",
        "-n",
        "--daemonize=no",
        "--exit-idle-time=-1",
        "--use-pid-file=no",
        "--log-level=error",
        "--disable-shm=yes",
        "-L",
        "module-native-protocol-unix socket=" + m_socket + " auth-anonymous=1",
        "-L",
        "module-null-sink sink_name=music_a",
        "-L",
        "module-null-sink sink_name=music_b",
    };
    // These pointers point into args and env. Both outlive the fork and exec, which happen in this
    // same frame.
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The old socket is removed first, so the poll below succeeds only once the new daemon has
    // made its own socket. This matters for Restart, which reuses the path.
    std::filesystem::remove(m_socket);
    // The daemon ends with the test program, also when that one crashes.
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid < 0) {
        std::perror("fork");
        return false;
    }
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl ran, the death signal would never come, so the child
        // quits instead.
        if (getppid() != parent)
            _exit(1);
        execvpe("pulseaudio", argv.data(), envp.data());
        // 127 is the exit status when exec fails.
        _exit(127);
    }
    // Polls up to 100 times at 50 ms, about five seconds. A successful pactl both proves the
    // daemon answers and makes music_a the default sink.
    for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists(m_socket) && Pactl("set-default-sink music_a") == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "the private PulseAudio daemon did not answer\n");
    return false;
}

void CPrivatePulse::Kill() {
    if (m_pid <= 0)
        return;
    // Only the process is killed; the folder stays, so Restart can launch on the same socket.
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    // Resetting the pid makes a later Kill or Stop skip the signal.
    m_pid = -1;
}

// Stop can be called again: the destructor calls it, including for Shared's instance at program
// exit.
void CPrivatePulse::Stop() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        // The error_code overload keeps cleanup at exit from throwing.
        std::filesystem::remove_all(m_folder, ignored);
        m_folder.clear();
    }
}

int CPrivatePulse::Pactl(const std::string& arguments) const {
    // The arguments go to the shell unquoted, and all output is discarded.
    std::string command = "pactl " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // The result is pactl's exit status, or -1 when the shell did not exit normally, as when a
    // signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CPrivatePulse::Restart() {
    Kill();
    return Launch();
}

void CTonePlayer::Play(Generator generator) {
    m_generator = generator;
    // A running thread just picks up the new generator at its next buffer. After Stop has joined
    // the thread, this starts a new one and clears m_stop.
    if (!m_thread.joinable()) {
        m_stop = false;
        m_thread = std::thread([this] { Run(); });
    }
}

void CTonePlayer::Stop() {
    m_stop = true;
    // The join waits for the thread to see m_stop, which it checks between buffers and between
    // connection attempts.
    if (m_thread.joinable())
        m_thread.join();
}

// Writes 10 ms at a time; a lost server is connected to again.
void CTonePlayer::Run() {
    pa_sample_spec sample{PA_SAMPLE_S16NE, 44100, 2};
    // 10 ms of sound ahead of the sink: a new generator is heard soon.
    pa_buffer_attr attr{static_cast<uint32_t>(-1), 441 * 4, static_cast<uint32_t>(-1),
                        static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)};
    int16_t buffer[441 * 2];
    uint64_t n = 0;
    Generator playing = nullptr;
    while (!m_stop) {
        int error = 0;
        pa_simple* s = pa_simple_new(nullptr, "zorvek test tone", PA_STREAM_PLAYBACK,
                                     m_sink.c_str(), "tone", &sample, nullptr, &attr, &error);
        if (!s) {
            // While the server is gone, as between Kill and Restart, a new stream is tried every
            // 100 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        while (!m_stop) {
            // A new generator starts from its sample 0.
            Generator g = m_generator.load();
            // Generators are compared by pointer, so calling Play again with the same function
            // does not restart it at sample 0.
            const bool fresh = g != playing;
            if (fresh) {
                playing = g;
                n = 0;
            }
            for (int i = 0; i < 441; ++i, ++n)
                buffer[2 * i] = buffer[2 * i + 1] = g ? g(n) : 0;
            if (pa_simple_write(s, buffer, sizeof buffer, &error) < 0)
                break;
            if (fresh)
                m_started = std::chrono::steady_clock::now().time_since_epoch().count();
        }
        pa_simple_free(s);
    }
}

} // namespace zorvek::lighting::test
