// zorvekctl: the command-line front end over the program's core objects.
#include "app/zorvekctl/CliContext.h"
#include "app/zorvekctl/Commands.h"
#include "app/zorvekctl/GlobalOptions.h"

#include <cstdio>
#include <string>

namespace {

using namespace zorvek::cli;

// main asks each group in this order whether it handles the command and runs the first that claims
// it, so a command claimed by two groups goes to the earlier one; the help lists the groups' usage
// in the same order.
const CommandGroup* const kGroups[] = {&kLinkCommands,    &kDataCommands,     &kBusCommands,
                                       &kDeviceCommands,  &kKeyboardCommands, &kRecoilCommands,
                                       &kSessionCommands, &kAudioCommands,    &kUpdateCommands,
                                       &kSkinCommands};

void PrintHelp() {
    std::printf("usage: zorvekctl [--json] [--verbose] [--device mouse|keyboard|pad|headset]\n"
                "                 [--data-dir DIR] [--language N] [--screen WxH] COMMAND ...\n\n"
                "commands:\n");
    for (const CommandGroup* group : kGroups)
        std::printf("%s", group->usage);
}

} // namespace

int main(int argc, char** argv) {
    CliContext context;
    std::string command;
    // An explicit help request exits OK, while a missing command prints the same help but exits
    // with the usage code; Parsed::Usage exits without printing help here.
    switch (ParseGlobalOptions(argc, argv, context, command)) {
    case Parsed::Help:
        PrintHelp();
        return kExitOk;
    case Parsed::NoCommand:
        PrintHelp();
        return kExitUsage;
    case Parsed::Usage:
        return kExitUsage;
    case Parsed::Run:
        break;
    }
    for (const CommandGroup* group : kGroups) {
        if (group->Handles(command))
            return group->Run(command, context);
    }
    // Reached only when no group in kGroups claims the command.
    return UsageError("unknown command '" + command + "'");
}
