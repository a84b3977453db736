#pragma once

#include "app/zorvekctl/CliContext.h"

#include <string>

// The options of zorvekctl before its command:
//   [--json] [--verbose|-v] [--device mouse|keyboard|pad|headset]
//   [--data-dir DIR] [--language N] [--screen WxH] [--help|-h] COMMAND WORDS...
// Every word after COMMAND is the command's own, options or not.
namespace zorvek::cli {

enum class Parsed {
    Run,       // command and context are filled
    Help,      // --help: print the help, exit 0
    NoCommand, // print the help, exit kExitUsage
    Usage,     // a usage error was reported on stderr: exit kExitUsage
};

// Reads argv (argv[0] is the program) into context (its args are the words
// after the command) and command. Words keep their bytes as given.
Parsed ParseGlobalOptions(int argc, const char* const* argv, CliContext& context,
                          std::string& command);

// "WIDTHxHEIGHT", each a decimal number from 0 to 65535.
bool ParseScreenSize(const std::string& text, int& width, int& height);

} // namespace zorvek::cli
