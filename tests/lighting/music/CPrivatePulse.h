#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

// A private PulseAudio daemon for one test program: no system or user
// configuration (-n), its runtime and home folders in a temporary folder,
// two null sinks ("music_a", the default, and "music_b"), reached through
// PULSE_SERVER, which Start sets for this process. Stopped by its process id.
namespace zorvek::lighting::test {

class CPrivatePulse {
public:
    CPrivatePulse() = default;
    ~CPrivatePulse();
    CPrivatePulse(const CPrivatePulse&) = delete;
    CPrivatePulse& operator=(const CPrivatePulse&) = delete;

    // True when the pulseaudio program is installed.
    static bool Available();
    // What a test says when it skips for want of the program.
    static constexpr const char* kMissing =
        "the pulseaudio program is not installed (scripts/bootstrap installs it): music "
        "lighting is not tested against a sound server";
    // One daemon for a whole test program, started at the first call and
    // stopped when the program ends: null when the program is missing or
    // the daemon did not start.
    static CPrivatePulse* Shared();
    // Starts the daemon and waits until it answers; false (with a message
    // on stderr) when it cannot.
    bool Start();
    // Kills the daemon (SIGKILL, as a crash) and waits for its end.
    void Kill();
    // Starts it again on the same socket after Kill.
    bool Restart();
    void Stop();
    // pactl with these arguments against the daemon; its exit status.
    int Pactl(const std::string& arguments) const;

private:
    bool Launch();
    std::string m_folder;
    std::string m_socket;
    int m_pid = -1;
};

// Plays generated sound into a sink of the daemon (44.1 kHz stereo s16) on a
// thread of its own until stopped. The generator gives sample n (both
// channels) and may be swapped while playing.
class CTonePlayer {
public:
    using Generator = int16_t (*)(uint64_t n);
    explicit CTonePlayer(std::string sink) : m_sink(std::move(sink)) {}
    ~CTonePlayer() { Stop(); }
    void Play(Generator generator);
    void Stop();
    // When the first buffer of the last generator was taken by the server
    // (steady clock), 0 before.
    int64_t StartedAt() const { return m_started.load(); }

private:
    void Run();
    std::string m_sink;
    std::atomic<Generator> m_generator{nullptr};
    std::atomic<bool> m_stop{false};
    std::atomic<int64_t> m_started{0};
    std::thread m_thread;
};

} // namespace zorvek::lighting::test
