// zorvekctl: the command-line front end over the program's core objects.
#include "app/zorvekctl/CliContext.h"
#include "app/zorvekctl/Commands.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Printable.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zorvek::cli {

int UsageError(const std::string& message) {
    std::fprintf(stderr, "zorvekctl: %s\n(see zorvekctl --help)\n", message.c_str());
    return kExitUsage;
}

bool ParseNumber(const std::string& text, unsigned long max, unsigned long& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    int base = 10;
    const char* digits = text.c_str();
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        digits += 2;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long parsed = std::strtoul(digits, &end, base);
    if (errno != 0 || end == digits || *end != '\0' || parsed > max)
        return false;
    value = parsed;
    return true;
}

bool ParseHexBytes(const std::string& text, std::vector<uint8_t>& bytes) {
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == ',')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        digits += c;
    }
    if (digits.empty() || digits.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return true;
}

void PrintJson(const Json::Value& value) {
    std::fputs(printable::EscapeJsonControls(json::StyledJsonText(value)).c_str(), stdout);
}

namespace {

const CommandGroup* const kGroups[] = {&kLinkCommands, &kDataCommands, &kBusCommands,
                                       &kDeviceCommands};

void PrintHelp() {
    std::printf("usage: zorvekctl [--json] [--verbose] [--device mouse|keyboard|pad|headset]\n"
                "                 [--data-dir DIR] [--language N] [--screen WxH] COMMAND ...\n\n"
                "commands:\n");
    for (const CommandGroup* group : kGroups)
        std::printf("%s", group->usage);
}

bool TakeValue(int& i, int argc, char** argv, std::string& value) {
    if (i + 1 >= argc)
        return false;
    value = argv[++i];
    return true;
}

} // namespace
} // namespace zorvek::cli

int main(int argc, char** argv) {
    using namespace zorvek::cli;
    CliContext context;
    std::string command;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return kExitOk;
        } else if (arg == "--json") {
            context.json = true;
        } else if (arg == "--verbose" || arg == "-v") {
            context.verbose = true;
            zorvek::log::SetLevel(zorvek::log::Level::Trace);
        } else if (arg == "--device") {
            if (!TakeValue(i, argc, argv, value))
                return UsageError("--device needs a value");
            if (value != "mouse" && value != "keyboard" && value != "pad" && value != "headset")
                return UsageError("unknown device '" + value + "'");
            context.device = value;
        } else if (arg == "--data-dir") {
            if (!TakeValue(i, argc, argv, context.dataDir) || context.dataDir.empty())
                return UsageError("--data-dir needs a folder");
        } else if (arg == "--language") {
            unsigned long n = 0;
            if (!TakeValue(i, argc, argv, value) || !ParseNumber(value, 1000, n))
                return UsageError("--language needs a number");
            context.language = static_cast<int>(n);
        } else if (arg == "--screen") {
            unsigned w = 0, h = 0;
            char extra = 0;
            if (!TakeValue(i, argc, argv, value) ||
                std::sscanf(value.c_str(), "%ux%u%c", &w, &h, &extra) != 2 || w > 65535 ||
                h > 65535)
                return UsageError("--screen needs WIDTHxHEIGHT");
            context.screenWidth = static_cast<int>(w);
            context.screenHeight = static_cast<int>(h);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'");
        } else {
            command = arg;
            ++i;
            break;
        }
    }
    if (command.empty()) {
        PrintHelp();
        return kExitUsage;
    }
    for (; i < argc; ++i)
        context.args.emplace_back(argv[i]);
    for (const CommandGroup* group : kGroups) {
        if (group->Handles(command))
            return group->Run(command, context);
    }
    return UsageError("unknown command '" + command + "'");
}
