/*
 * Filters, formats and writes trace lines against one process-wide level. The level sits in an
 * atomic that starts unset and is filled from ZORVEK_LOG by the first GetLevel, unless SetLevel
 * stored a value earlier. Enabled compares a line's level against it. Write packs its arguments
 * and hands them to WriteV, which formats into a fixed buffer and escapes control bytes. Under one
 * mutex, WriteV then passes the line to the installed sink, or prints it to stderr with its level
 * name and category.
 */
#include "common/Log.h"

#include "common/Printable.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace zorvek::log {
namespace {

constexpr int kUnset = -1;
// Holds a Level as int, or kUnset until the first GetLevel or SetLevel.
std::atomic<int> g_level{kUnset};
std::atomic<Sink> g_sink{nullptr};
std::mutex g_writeMutex;

// An unset, empty or unknown value gives Off; names match case-insensitively, and "1" or "on" mean
// Trace.
int LevelFromEnvironment() {
    const char* value = std::getenv("ZORVEK_LOG");
    if (value == nullptr || *value == '\0')
        return static_cast<int>(Level::Off);
    static constexpr struct {
        const char* name;
        Level level;
    } kNames[] = {{"off", Level::Off},   {"error", Level::Error}, {"warn", Level::Warn},
                  {"info", Level::Info}, {"debug", Level::Debug}, {"trace", Level::Trace},
                  {"1", Level::Trace},   {"on", Level::Trace}};
    for (const auto& entry : kNames) {
        if (strcasecmp(value, entry.name) == 0)
            return static_cast<int>(entry.level);
    }
    return static_cast<int>(Level::Off);
}

const char* LevelName(Level level) {
    switch (level) {
    case Level::Error:
        return "error";
    case Level::Warn:
        return "warn";
    case Level::Info:
        return "info";
    case Level::Debug:
        return "debug";
    case Level::Trace:
        return "trace";
    default:
        return "";
    }
}

} // namespace

Level GetLevel() {
    int level = g_level.load(std::memory_order_relaxed);
    if (level == kUnset) {
        int fromEnv = LevelFromEnvironment();
        // Compare-exchange so that a value stored while the environment was read, by SetLevel or
        // another thread, is kept; the reload returns whatever is stored.
        g_level.compare_exchange_strong(level, fromEnv);
        level = g_level.load(std::memory_order_relaxed);
    }
    return static_cast<Level>(level);
}

void SetLevel(Level level) {
    g_level.store(static_cast<int>(level), std::memory_order_relaxed);
}

bool Enabled(Level level) {
    // Higher numbers are more verbose: with the level Info (3), a Warn (2) line passes and a Debug
    // (4) line does not.
    return level != Level::Off && static_cast<int>(level) <= static_cast<int>(GetLevel());
}

void SetSink(Sink sink) {
    g_sink.store(sink);
}

void WriteV(Level level, const char* category, const char* format, va_list args) {
    if (!Enabled(level))
        return;
    // vsnprintf cuts the text at 1023 bytes; one byte escapes to at most four ("\x1f"), so the
    // 4096-byte line holds any result with its NUL.
    char raw[1024];
    std::vsnprintf(raw, sizeof raw, format, args);
    // Names and identifiers from files end up in lines: no control character
    // reaches the terminal as it is.
    char line[4 * sizeof raw];
    printable::EscapeControls(raw, line, sizeof line);
    // One lock per line keeps lines from different threads from interleaving, in the sink and on
    // stderr alike.
    std::lock_guard lock(g_writeMutex);
    if (Sink sink = g_sink.load()) {
        sink(level, category, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s: %s\n", LevelName(level), category, line);
}

void Write(Level level, const char* category, const char* format, ...) {
    // Checked here as well as in WriteV so that a disabled line skips va_start; WriteV checks
    // again because it can be called directly.
    if (!Enabled(level))
        return;
    va_list args;
    va_start(args, format);
    WriteV(level, category, format, args);
    va_end(args);
}

} // namespace zorvek::log
