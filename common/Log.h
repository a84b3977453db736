#pragma once

#include <cstdarg>
#include <cstdint>
#include <string_view>

// The program's trace output. Off by default; switched on by the environment
// variable ZORVEK_LOG (error, warn, info, debug, trace) or by SetLevel (the
// programs' --verbose). Lines go to stderr with a level and a category,
// control characters escaped (printable::EscapeControls).
// All functions are thread-safe; a line is written in one piece.
namespace zorvek::log {

enum class Level : int { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// Current level; read once from ZORVEK_LOG on first use.
Level GetLevel();
void SetLevel(Level level);
// True when a line of this level would be written (cheap; check before
// formatting expensive output).
bool Enabled(Level level);

// printf-style line. The category names the part of the program ("link",
// "scan", ...).
void Write(Level level, const char* category, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void WriteV(Level level, const char* category, const char* format, va_list args);

// Redirects output (tests capture lines with this). Null restores stderr.
using Sink = void (*)(Level level, const char* category, const char* line);
void SetSink(Sink sink);

} // namespace zorvek::log

#define ZLOG_ERROR(cat, ...) ::zorvek::log::Write(::zorvek::log::Level::Error, cat, __VA_ARGS__)
#define ZLOG_WARN(cat, ...) ::zorvek::log::Write(::zorvek::log::Level::Warn, cat, __VA_ARGS__)
#define ZLOG_INFO(cat, ...)                                                                        \
    do {                                                                                           \
        if (::zorvek::log::Enabled(::zorvek::log::Level::Info))                                    \
            ::zorvek::log::Write(::zorvek::log::Level::Info, cat, __VA_ARGS__);                    \
    } while (0)
#define ZLOG_DEBUG(cat, ...)                                                                       \
    do {                                                                                           \
        if (::zorvek::log::Enabled(::zorvek::log::Level::Debug))                                   \
            ::zorvek::log::Write(::zorvek::log::Level::Debug, cat, __VA_ARGS__);                   \
    } while (0)
#define ZLOG_TRACE(cat, ...)                                                                       \
    do {                                                                                           \
        if (::zorvek::log::Enabled(::zorvek::log::Level::Trace))                                   \
            ::zorvek::log::Write(::zorvek::log::Level::Trace, cat, __VA_ARGS__);                   \
    } while (0)
