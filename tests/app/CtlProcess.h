#pragma once

#include <filesystem>
#include <json/json.h>
#include <string>
#include <vector>

namespace zorvek {

// What one run of zorvekctl left.
struct CtlRun {
    int status = -1;
    std::string out, err;
};

// Runs zorvekctl with args (args[0] the program) and env as the whole
// environment; its output goes through files in dir.
CtlRun Spawn(std::vector<std::string> args, std::vector<std::string> env,
             const std::filesystem::path& dir);

// What a run printed as JSON; a test failure when it did not end with 0 or
// printed something else.
Json::Value JsonOutput(const CtlRun& run);

} // namespace zorvek
