/*
 * Text command interpreter for the simulator. Execute splits a line into words, handles a few
 * verbs inline and dispatches the rest through a table of member handlers. Each handler checks its
 * own words and then calls into the Simulator, its emulators, the firmware memories or the frame
 * log. Output is appended to the caller's string. Errors add an "error: ..." line and return
 * Result::Error, and quit or exit returns Result::Quit. Helpers in the anonymous namespace parse
 * numbers, fault rules and memory names, and format hex dumps.
 */
#include "sim/SimCommandShell.h"

#include "sim/Simulator.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace zorvek::sim {

namespace {

using Result = SimCommandShell::Result;

// Shared message for when SendEvent or SelectProfile returns false.
constexpr const char* kNoEvent = "no event sent (unplugged, or no event collection)";

// Parses a decimal or 0x-hexadecimal number no larger than max.
bool ParseNumber(const std::string& text, unsigned long max, unsigned long& value) {
    // A leading '-' is refused because strtoul would accept it and wrap the value around to a
    // large unsigned number.
    if (text.empty() || text[0] == '-')
        return false;
    errno = 0;
    char* end = nullptr;
    // Base 0 takes decimal, "0x" hexadecimal and also leading-zero octal, so "010" reads as 8. The
    // whole word must be consumed, so "12x" fails, and errno catches values too large for unsigned
    // long. `value` is written even when false is returned.
    value = std::strtoul(text.c_str(), &end, 0);
    return errno == 0 && end != nullptr && *end == '\0' && value <= max;
}

// Splits on any whitespace, so runs of spaces collapse. A blank line gives no words.
std::vector<std::string> SplitWords(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

// Returns Result::Error so that a handler can write `return Fail(...)`.
Result Fail(std::string& output, const std::string& message) {
    output += "error: " + message + "\n";
    return Result::Error;
}

// Needs i < words.size() on entry (ParseFault checks this) and advances i past the kind and its
// argument. A delay must be 1 to 600000 ms, and any status byte 0 to 0xFF is taken.
bool ParseFaultKind(const std::vector<std::string>& words, size_t& i, FaultRule& rule,
                    std::string& error) {
    const std::string& kind = words[i++];
    unsigned long value = 0;
    if (kind == "noanswer") {
        rule.kind = FaultKind::NoAnswer;
    } else if (kind == "unplug") {
        rule.kind = FaultKind::Unplug;
    } else if (kind == "delay") {
        rule.kind = FaultKind::Delay;
        if (i >= words.size() || !ParseNumber(words[i++], 600000, value) || value == 0) {
            error = "delay needs a time in milliseconds";
            return false;
        }
        rule.delayMs = static_cast<unsigned>(value);
    } else if (kind == "stale") {
        rule.kind = FaultKind::Stale;
        // The count is optional: a next word containing '=' is left for the options, so "stale
        // after=2" keeps the default staleCount of 1.
        if (i < words.size() && words[i].find('=') == std::string::npos) {
            if (!ParseNumber(words[i++], 16, value) || value == 0) {
                error = "stale takes a count of 1 to 16";
                return false;
            }
            rule.staleCount = static_cast<unsigned>(value);
        }
    } else if (kind == "status") {
        rule.kind = FaultKind::Status;
        if (i >= words.size() || !ParseNumber(words[i++], 0xFF, value)) {
            error = "status needs a status byte (0xff, 0xfe)";
            return false;
        }
        rule.status = static_cast<uint8_t>(value);
    } else {
        error = "unknown fault '" + kind + "'";
        return false;
    }
    return true;
}

bool ParseFaultOption(const std::string& word, FaultRule& rule, std::string& error) {
    size_t eq = word.find('=');
    std::string key = word.substr(0, eq);
    std::string text = eq == std::string::npos ? std::string() : word.substr(eq + 1);
    unsigned long value = 0;
    // The word values "forever" and "led" are matched before the numeric parse, which would reject
    // them.
    if (key == "count" && text == "forever") {
        rule.count = FaultRule::kForever;
        return true;
    }
    if (key == "cmd" && text == "led") {
        rule.command = FaultRule::kLedReports;
        return true;
    }
    // cmd is capped at 0xFF and the other keys at 1000000. A later option overrides an earlier one
    // with the same key.
    if (eq == std::string::npos || !ParseNumber(text, key == "cmd" ? 0xFF : 1000000, value)) {
        error = "bad option '" + word + "'";
        return false;
    }
    if (key == "cmd")
        rule.command = static_cast<int>(value);
    else if (key == "after")
        rule.after = static_cast<unsigned>(value);
    else if (key == "count" && value > 0)
        rule.count = static_cast<unsigned>(value);
    else {
        error = "bad option '" + word + "'";
        return false;
    }
    return true;
}

struct RegionName {
    const char* name;
    FirmwareMemory::Region region;
};
// The names the memory command accepts, each tied to its firmware region.
constexpr RegionName kRegions[] = {
    {"info", FirmwareMemory::Region::Info},         {"keys", FirmwareMemory::Region::KeyTable},
    {"keys2", FirmwareMemory::Region::KeyTable2},   {"keyleds", FirmwareMemory::Region::KeyExtra},
    {"settings", FirmwareMemory::Region::Settings}, {"macros", FirmwareMemory::Region::Macros},
    {"recoil", FirmwareMemory::Region::Shoot},      {"banks", FirmwareMemory::Region::LightBanks},
    {"live", FirmwareMemory::Region::LiveFrame},    {"power", FirmwareMemory::Region::Power},
};

// Sixteen bytes a line, each line led by its offset.
std::string HexDump(const std::vector<uint8_t>& bytes, size_t offset, size_t length) {
    std::string text;
    char cell[32];
    for (size_t i = offset; i < offset + length; ++i) {
        if ((i - offset) % 16 == 0) {
            std::snprintf(cell, sizeof cell, "%s%04zx:", i == offset ? "" : "\n", i);
            text += cell;
        }
        std::snprintf(cell, sizeof cell, " %02x", bytes[i]);
        text += cell;
    }
    return length == 0 ? text : text + "\n";
}

} // namespace

// Only text: adding a verb also needs a branch or table entry in Execute.
std::string SimCommandShell::HelpText() {
    return "commands:\n"
           "  help                                 this list\n"
           "  list                                 attachments, channels, wireless state, faults\n"
           "  plug <attachment>|all                plug an attachment in\n"
           "  unplug <attachment>|all              pull it out (its channels end)\n"
           "  wireless mouse|keyboard on|off       switch the wireless device behind its receiver\n"
           "  event <attachment> <code>            send an event report (0x401 re-read, ...)\n"
           "  key <attachment> <slot> press|release  key report 0x5xx / 0x6xx\n"
           "  profile <attachment> <n> [stage]     switch the on-device profile (0x10xx / 0x11xx)\n"
           "  power <device> <byte0> [byte1..5]    set the power report\n"
           "  fault <attachment> <fault> [cmd=<id>|led] [after=<n>] [count=<n>|forever]\n"
           "        faults: noanswer | delay <ms> | stale [n] | status <0xff|0xfe> | unplug\n"
           "  fault <attachment> clear             drop the attachment's faults\n"
           "  frames [<attachment>|all] [<n>]      dump the last n frames (all when omitted)\n"
           "  frames clear                         empty the frame log\n"
           "  memory <device> <memory> [offset] [length]  hex dump of a firmware memory\n"
           "        memories: info keys keys2 keyleds settings macros recoil banks live power\n"
           "  leds                                 the headset's LED colours\n"
           "  address                              the bus address\n"
           "  quit                                 stop serving and exit\n"
           "attachments: mouse mouse-receiver keyboard keyboard-receiver pad headset\n"
           "devices: mouse keyboard pad headset\n";
}

SimCommandShell::Result SimCommandShell::Execute(const std::string& line, std::string& output) {
    Words words = SplitWords(line);
    // words[0] is never empty, because split words are non-empty. A line whose first word starts
    // with '#' is a comment.
    if (words.empty() || words[0][0] == '#')
        return Result::Ok;
    const std::string& verb = words[0];
    if (verb == "help") {
        output += HelpText();
        return Result::Ok;
    }
    if (verb == "quit" || verb == "exit")
        return Result::Quit;
    if (verb == "list")
        return List(output);
    if (verb == "address") {
        output += m_sim.Address() + "\n";
        return Result::Ok;
    }
    // plug and unplug share one handler, told apart by the flag.
    if (verb == "plug" || verb == "unplug")
        return PlugCommand(words, verb == "plug", output);
    using Handler = Result (SimCommandShell::*)(const Words&, std::string&);
    // Maps verbs to handlers of the Handler signature, searched in order. A new verb needs an
    // entry here.
    static const std::pair<const char*, Handler> kCommands[] = {
        {"wireless", &SimCommandShell::Wireless}, {"event", &SimCommandShell::Event},
        {"key", &SimCommandShell::Key},           {"profile", &SimCommandShell::Profile},
        {"power", &SimCommandShell::Power},       {"fault", &SimCommandShell::Fault},
        {"frames", &SimCommandShell::Frames},     {"memory", &SimCommandShell::Memory},
        {"leds", &SimCommandShell::Leds},
    };
    for (const auto& [name, handler] : kCommands) {
        if (verb == name)
            return (this->*handler)(words, output);
    }
    return Fail(output, "unknown command '" + verb + "' (try help)");
}

// Writes its own error line, so a caller only returns Result::Error.
bool SimCommandShell::Attachment(const Words& words, size_t index, SimAttachment& attachment,
                                 std::string& output) {
    if (index < words.size() && ParseAttachment(words[index], attachment))
        return true;
    Fail(output,
         index < words.size() ? "unknown attachment '" + words[index] + "'" : "missing attachment");
    return false;
}

// One line per attachment in enum order: name, vendor:product in hex, interface number, plug state
// and channel count. Receivers add the wireless state and every attachment appends its queued
// faults.
SimCommandShell::Result SimCommandShell::List(std::string& output) {
    for (int a = 0; a < kSimAttachments; ++a) {
        auto attachment = static_cast<SimAttachment>(a);
        DeviceEmulator& emulator = m_sim.Emulator(attachment);
        const AttachmentModel& model = emulator.Model();
        char line[160];
        std::snprintf(line, sizeof line, "%-17s %04x:%04x if%u  %-9s channels %zu",
                      emulator.Name().c_str(), model.node.vendor, model.node.product,
                      model.node.interfaceNumber, emulator.IsPlugged() ? "plugged" : "unplugged",
                      emulator.ChannelCount());
        output += line;
        if (model.receiver)
            output += emulator.Firmware().WirelessOn() ? "  wireless on" : "  wireless off";
        for (const FaultRule& rule : emulator.Faults())
            output += "  fault: " + FaultPlan::Describe(rule);
        output += "\n";
    }
    return Result::Ok;
}

SimCommandShell::Result SimCommandShell::PlugCommand(const Words& words, bool plug,
                                                     std::string& output) {
    // With "all", each attachment's result is ignored, so attachments already in the requested
    // state cause no error.
    if (words.size() == 2 && words[1] == "all") {
        for (int a = 0; a < kSimAttachments; ++a) {
            auto attachment = static_cast<SimAttachment>(a);
            plug ? m_sim.Plug(attachment) : m_sim.Unplug(attachment);
        }
        return Result::Ok;
    }
    SimAttachment attachment;
    if (!Attachment(words, 1, attachment, output))
        return Result::Error;
    bool done = plug ? m_sim.Plug(attachment) : m_sim.Unplug(attachment);
    if (!done)
        return Fail(output, std::string(AttachmentName(attachment)) +
                                (plug ? " is already plugged" : " is not plugged"));
    return Result::Ok;
}

SimCommandShell::Result SimCommandShell::Wireless(const Words& words, std::string& output) {
    SimDevice device;
    if (words.size() != 3 || !ParseDevice(words[1], device) ||
        (words[2] != "on" && words[2] != "off"))
        return Fail(output, "usage: wireless mouse|keyboard on|off");
    // SetWireless returning false means the device has no receiver, per the message.
    if (!m_sim.SetWireless(device, words[2] == "on"))
        return Fail(output, std::string(DeviceName(device)) + " has no receiver");
    return Result::Ok;
}

SimCommandShell::Result SimCommandShell::Event(const Words& words, std::string& output) {
    SimAttachment attachment;
    unsigned long code = 0;
    if (!Attachment(words, 1, attachment, output))
        return Result::Error;
    // Checked after the attachment, so "event mouse" without a code gets the usage line. Codes
    // range up to 0xFFFF.
    if (words.size() != 3 || !ParseNumber(words[2], 0xFFFF, code))
        return Fail(output, "usage: event <attachment> <code>");
    if (!m_sim.Emulator(attachment).SendEvent(static_cast<uint16_t>(code)))
        return Fail(output, kNoEvent);
    return Result::Ok;
}

SimCommandShell::Result SimCommandShell::Key(const Words& words, std::string& output) {
    SimAttachment attachment;
    unsigned long slot = 0;
    if (!Attachment(words, 1, attachment, output))
        return Result::Error;
    if (words.size() != 4 || !ParseNumber(words[2], 0xFF, slot) ||
        (words[3] != "press" && words[3] != "release"))
        return Fail(output, "usage: key <attachment> <slot> press|release");
    // Slot 0x2A pressed gives 0x52A and released gives 0x62A; slot is capped at 0xFF, so it fits
    // the low byte.
    uint16_t code = static_cast<uint16_t>((words[3] == "press" ? 0x500 : 0x600) | slot);
    if (!m_sim.Emulator(attachment).SendEvent(code))
        return Fail(output, kNoEvent);
    return Result::Ok;
}

SimCommandShell::Result SimCommandShell::Profile(const Words& words, std::string& output) {
    SimAttachment attachment;
    unsigned long profile = 0;
    unsigned long stage = 0;
    if (!Attachment(words, 1, attachment, output))
        return Result::Error;
    if (words.size() < 3 || words.size() > 4 || !ParseNumber(words[2], 15, profile) ||
        (words.size() == 4 && !ParseNumber(words[3], 15, stage)))
        return Fail(output, "usage: profile <attachment> <0-15> [stage 0-15]");
    // -1 tells SelectProfile that no stage was given.
    int stageValue = words.size() == 4 ? static_cast<int>(stage) : -1;
    if (!m_sim.Emulator(attachment).SelectProfile(static_cast<uint8_t>(profile), stageValue))
        return Fail(output, kNoEvent);
    return Result::Ok;
}

SimCommandShell::Result SimCommandShell::Power(const Words& words, std::string& output) {
    SimDevice device;
    if (words.size() < 3 || words.size() > 8 || !ParseDevice(words[1], device))
        return Fail(output, "usage: power <device> <byte0> [byte1..byte5]");
    // Bytes not given stay 0, so "power mouse 80" sets {80, 0, 0, 0, 0, 0}. At most six bytes fit
    // the word-count check.
    std::array<uint8_t, 6> power{};
    for (size_t i = 2; i < words.size(); ++i) {
        unsigned long value = 0;
        if (!ParseNumber(words[i], 0xFF, value))
            return Fail(output, "bad byte '" + words[i] + "'");
        power[i - 2] = static_cast<uint8_t>(value);
    }
    m_sim.Firmware(device).SetPower(power);
    return Result::Ok;
}

// The kind comes first, then every remaining word must be an option, as in "fault mouse status
// 0xfe cmd=0x05 count=2".
bool SimCommandShell::ParseFault(const std::vector<std::string>& words, size_t first,
                                 FaultRule& rule, std::string& error) {
    if (first >= words.size()) {
        error = "missing fault";
        return false;
    }
    size_t i = first;
    if (!ParseFaultKind(words, i, rule, error))
        return false;
    for (; i < words.size(); ++i) {
        if (!ParseFaultOption(words[i], rule, error))
            return false;
    }
    return true;
}

SimCommandShell::Result SimCommandShell::Fault(const Words& words, std::string& output) {
    SimAttachment attachment;
    if (!Attachment(words, 1, attachment, output))
        return Result::Error;
    // "clear" counts only as the sole word after the attachment.
    if (words.size() == 3 && words[2] == "clear") {
        m_sim.Emulator(attachment).ClearFaults();
        return Result::Ok;
    }
    FaultRule rule;
    std::string error;
    if (!ParseFault(words, 2, rule, error))
        return Fail(output, error);
    // Appended after the existing rules, so earlier rules still match frames first.
    m_sim.Emulator(attachment).AddFault(rule);
    return Result::Ok;
}

SimCommandShell::Result SimCommandShell::Frames(const Words& words, std::string& output) {
    if (words.size() == 2 && words[1] == "clear") {
        m_sim.Log().Clear();
        return Result::Ok;
    }
    std::string node;
    unsigned long last = 0;
    size_t i = 1;
    SimAttachment attachment;
    // The selector is optional. "frames 5" dumps the last five frames of all nodes, and "frames
    // mouse 5" only the mouse node's. A word that is neither a selector nor a number, such as
    // "frames foo", fails the number parse and gets the usage line.
    if (i < words.size() && words[i] == "all") {
        ++i;
    } else if (i < words.size() && ParseAttachment(words[i], attachment)) {
        node = AttachmentName(attachment);
        ++i;
    }
    // last may be up to 1000000, and 0 means every entry.
    if (i < words.size() && !ParseNumber(words[i++], 1000000, last))
        return Fail(output, "usage: frames [<attachment>|all] [<n>]");
    if (i != words.size())
        return Fail(output, "usage: frames [<attachment>|all] [<n>]");
    output += m_sim.Log().Dump(node, last);
    return Result::Ok;
}

SimCommandShell::Result SimCommandShell::Memory(const Words& words, std::string& output) {
    SimDevice device;
    const RegionName* region = nullptr;
    // The memory name is looked up only when the device parses; otherwise region stays null and
    // the usage line is printed.
    if (words.size() >= 3 && ParseDevice(words[1], device)) {
        for (const RegionName& candidate : kRegions) {
            if (words[2] == candidate.name)
                region = &candidate;
        }
    }
    unsigned long offset = 0;
    unsigned long length = 0;
    if (region == nullptr || words.size() > 5 ||
        (words.size() >= 4 && !ParseNumber(words[3], 0xFFFF, offset)) ||
        (words.size() == 5 && !ParseNumber(words[4], 0xFFFF, length)))
        return Fail(output, "usage: memory <device> <memory> [offset] [length]");
    std::vector<uint8_t> bytes = m_sim.Firmware(device).Read(region->region);
    // An offset equal to the size passes and dumps nothing.
    if (offset > bytes.size())
        return Fail(output,
                    "offset beyond the memory's " + std::to_string(bytes.size()) + " bytes");
    // An omitted or too-long length is clipped to the rest of the memory: a 34-byte memory at
    // offset 30 with length 10 dumps 4 bytes.
    if (words.size() < 5 || length > bytes.size() - offset)
        length = bytes.size() - offset;
    output += HexDump(bytes, offset, length);
    return Result::Ok;
}

SimCommandShell::Result SimCommandShell::Leds(const Words& words, std::string& output) {
    if (words.size() != 1)
        return Fail(output, "usage: leds");
    // The two banks are printed under the labels 0x22 and 0x44, one line per colour, each value
    // right-aligned in three columns.
    auto leds = m_sim.Emulator(SimAttachment::Headset).Leds();
    const char* banks[2] = {"0x22", "0x44"};
    const char* colours[3] = {"red", "green", "blue"};
    for (size_t bank = 0; bank < 2; ++bank) {
        for (size_t colour = 0; colour < 3; ++colour) {
            output += std::string(banks[bank]) + " " + colours[colour] + ":";
            char cell[8];
            for (uint8_t value : leds[bank][colour]) {
                std::snprintf(cell, sizeof cell, " %3u", value);
                output += cell;
            }
            output += "\n";
        }
    }
    return Result::Ok;
}

} // namespace zorvek::sim
