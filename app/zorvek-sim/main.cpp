// zorvek-sim: serves the emulated devices on the virtual HID bus and takes
// commands on stdin. Without stdin (closed, or at its end) it keeps serving
// until SIGINT or SIGTERM.

#include "common/Log.h"
#include "sim/SimCommandShell.h"
#include "sim/Simulator.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using zorvek::sim::SimAttachment;
using zorvek::sim::SimCommandShell;
using zorvek::sim::Simulator;

// A self-pipe: OnSignal writes a byte to end [1] and Serve polls end [0] beside stdin, so a signal
// ends the loop without any work inside the handler.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    // The handler calls only write, which is async-signal-safe; a failed write is ignored, because
    // one byte already waiting in the pipe is enough to wake poll.
    char byte = 1;
    ssize_t written = write(g_signalPipe[1], &byte, 1);
    (void)written;
}

struct Options {
    std::string address;
    std::string devices = "cable";
    std::string state;
    bool verbose = false;
};

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: zorvek-sim [--address ADDRESS] [--devices LIST] [--state FILE] [--verbose]"
                 " [ADDRESS]\n"
                 "  ADDRESS  a socket path, or @name for an abstract socket\n"
                 "           (default: $ZORVEK_HID_BUS, else @zorvek-sim-<uid>)\n"
                 "  LIST     attachments plugged at start, comma-separated, or\n"
                 "           cable (default: mouse,keyboard,pad,headset), all, none\n"
                 "  FILE     keeps the devices' memories across runs (created at the\n"
                 "           first change; a damaged one is kept aside as FILE.broken)\n"
                 "Commands are read from stdin; type 'help' for the list.\n");
}

// 0 to go on, otherwise the exit status.
int ParseOptions(int argc, char** argv, Options& options) {
    // Each option may be given as '--address X' or '--address=X'; an option given as the last word
    // with no value falls through to the usage error.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            Usage(stdout);
            // -1 tells main that help was asked for, and main turns it into exit status 0.
            return -1;
        }
        if (arg == "--verbose" || arg == "-v") {
            options.verbose = true;
        } else if ((arg == "--address" || arg == "--devices" || arg == "--state") && i + 1 < argc) {
            (arg == "--address"   ? options.address
             : arg == "--devices" ? options.devices
                                  : options.state) = argv[++i];
        } else if (arg.rfind("--address=", 0) == 0) {
            // 10 is the length of "--address=", and likewise of "--devices="; "--state=" below is
            // 8.
            options.address = arg.substr(10);
        } else if (arg.rfind("--devices=", 0) == 0) {
            options.devices = arg.substr(10);
        } else if (arg.rfind("--state=", 0) == 0) {
            options.state = arg.substr(8);
        } else if (!arg.empty() && arg[0] != '-' && options.address.empty()) {
            // A bare word is taken as the address only while none is set, so a second bare word,
            // or one after --address, is a usage error.
            options.address = arg;
        } else {
            Usage(stderr);
            return 2;
        }
    }
    return 0;
}

// The address as one shell word: single-quoted unless it needs no quoting.
std::string ShellQuoted(const std::string& text) {
    // For example, /tmp/bus stays as it is, my bus becomes 'my bus', and it's becomes 'it'\''s':
    // the quote is closed, an escaped quote added and the quote reopened.
    bool plain = !text.empty() &&
                 text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop"
                                        "qrstuvwxyz0123456789@%+=:,./-_") == std::string::npos;
    if (plain)
        return text;
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool PlugDevices(Simulator& sim, const std::string& list) {
    std::string unknown;
    if (sim.PlugList(list, unknown))
        return true;
    std::fprintf(stderr, "zorvek-sim: unknown attachment '%s'\n", unknown.c_str());
    return false;
}

// Runs the command lines of one chunk of input; false on quit.
bool RunLines(SimCommandShell& shell, std::string& pending) {
    size_t end;
    // Only complete lines run; a trailing piece without a newline stays in pending until the next
    // chunk completes it.
    while ((end = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        std::string output;
        SimCommandShell::Result result = shell.Execute(line, output);
        // stdout is flushed after each command so that a program reading through a pipe sees each
        // answer at once.
        std::fputs(output.c_str(), result == SimCommandShell::Result::Error ? stderr : stdout);
        std::fflush(stdout);
        if (result == SimCommandShell::Result::Quit)
            return false;
    }
    return true;
}

// Serves until quit, a signal, or forever when stdin is gone.
void Serve(SimCommandShell& shell) {
    bool stdinOpen = true;
    std::string pending;
    for (;;) {
        pollfd fds[2] = {{g_signalPipe[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // Once stdin is gone only the signal pipe is polled, and with no timeout.
        int ready = poll(fds, stdinOpen ? 2 : 1, -1);
        // EINTR, as when a signal arrives during poll, goes round again; the handler's byte then
        // makes the pipe readable.
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN)
            return;
        if (!stdinOpen || (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        char buffer[4096];
        ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        // At end of input or on a read error a newline is added, so a last unterminated line still
        // runs; RunLines' result is not used here, so serving goes on until a signal.
        if (got <= 0) {
            stdinOpen = false;
            pending += '\n';
            RunLines(shell, pending);
            continue;
        }
        pending.append(buffer, static_cast<size_t>(got));
        if (!RunLines(shell, pending))
            return;
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    int status = ParseOptions(argc, argv, options);
    if (status != 0)
        return status < 0 ? 0 : status;
    if (options.verbose)
        zorvek::log::SetLevel(zorvek::log::Level::Debug);
    if (options.address.empty()) {
        // An empty ZORVEK_HID_BUS counts as unset, so the @zorvek-sim-<uid> default is used.
        const char* env = std::getenv("ZORVEK_HID_BUS");
        options.address = env != nullptr && *env != '\0'
                              ? env
                              : "@zorvek-sim-" + std::to_string(static_cast<unsigned>(getuid()));
    }
    if (pipe2(g_signalPipe, O_CLOEXEC) != 0)
        return 1;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // With SIGPIPE ignored, a write to a closed reader fails with EPIPE instead of ending the
    // program.
    std::signal(SIGPIPE, SIG_IGN);

    Simulator sim;
    if (!PlugDevices(sim, options.devices))
        return 2;
    if (!options.state.empty()) {
        std::string message;
        // Any message from KeepMemoriesIn is printed, and the run goes on whatever it says.
        sim.KeepMemoriesIn(options.state, message);
        if (!message.empty())
            std::fprintf(stderr, "zorvek-sim: %s\n", message.c_str());
    }
    if (!sim.Start(options.address)) {
        std::fprintf(stderr, "zorvek-sim: cannot serve on %s: %s\n", options.address.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // The first line on stdout is a shell command, so a caller can eval it to point other programs
    // at this bus.
    std::printf("export ZORVEK_HID_BUS=%s\n", ShellQuoted(sim.Address()).c_str());
    std::fflush(stdout);
    SimCommandShell shell(sim);
    Serve(shell);
    // Stop runs after Serve returns, whether Serve ended on quit, a signal or a poll error.
    sim.Stop();
    return 0;
}
