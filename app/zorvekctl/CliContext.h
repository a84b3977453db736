#pragma once

#include <cstdint>
#include <json/json.h>
#include <string>
#include <vector>

// What every zorvekctl command receives: the global options and the words
// after the command name. Commands print to stdout, errors to stderr, and
// return the process exit status.
namespace zorvek::cli {

// Exit statuses shared by all commands.
enum Exit : int {
    kExitOk = 0,
    kExitFailed = 1,       // a device or file operation failed
    kExitUsage = 2,        // bad command line
    kExitNoDevice = 3,     // no such device is present
    kExitNoPermission = 4, // a supported device is present but may not be opened
};

struct CliContext {
    bool json = false;
    bool verbose = false;
    std::string device;                      // "mouse", "keyboard", "pad", "headset" or empty
    std::string dataDir;                     // replaces the user data root when set
    int language = -1;                       // interface language index, -1: the stored setting
    int screenWidth = -1, screenHeight = -1; // -1: not given (the primary screen's)
    std::vector<std::string> args;           // the command's own words
};

// Prints "zorvekctl: MESSAGE" on stderr and returns kExitUsage.
int UsageError(const std::string& message);

// Parses a decimal or 0x-hexadecimal unsigned number; false when malformed
// or above max.
bool ParseNumber(const std::string& text, unsigned long max, unsigned long& value);
// The same with an optional leading '-'; false when malformed or beyond
// -limit..limit.
bool ParseSigned(const std::string& text, long limit, long& value);

// Parses hexadecimal bytes ("0102", "01 02", "01:02", "01,02"); false when
// malformed or empty.
bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& bytes);

// Prints value on stdout as indented JSON (the --json output of every
// command), control characters of its strings escaped.
void PrintJson(const Json::Value& value);

// Reports an operation that failed with a device's result code (LinkResult.h):
// "zorvekctl: WHAT: MEANING (CODE)" and the note on stderr, or with --json
// {"error": CODE, "message": "WHAT: MEANING", "note": NOTE} on stdout.
// Returns kExitFailed.
int ResultFailure(const CliContext& context, int code, const std::string& what,
                  const std::string& note = {});

// Says once that the nodes of present supported devices may not be opened,
// naming them (each node once, whatever the number of its collections) and
// how to install the udev rule: on stderr, or with --json
// {"error": "permission", "message": ..., "nodes": [...]} on stdout.
// Returns kExitNoPermission.
int PermissionFailure(const CliContext& context, const std::vector<std::string>& paths);

} // namespace zorvek::cli
