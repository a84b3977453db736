// Placeholder until this command group is built.
#include "app/zorvekctl/Commands.h"

namespace zorvek::cli {
namespace {
bool Handles(const std::string&) { return false; }
int Run(const std::string&, const CliContext&) { return kExitUsage; }
} // namespace

const CommandGroup kDataCommands = {Handles, Run, ""};

} // namespace zorvek::cli
