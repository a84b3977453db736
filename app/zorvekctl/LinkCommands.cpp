// Device diagnostics of zorvekctl: list the claimed interfaces and run single
// command exchanges on a device's command interface.
#include "app/zorvekctl/Commands.h"
#include "common/Printable.h"
#include "link/CDeviceLink.h"
#include "link/DeviceCatalog.h"
#include "link/HidBackend.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <json/json.h>
#include <string>
#include <vector>

namespace zorvek::cli {
namespace {

using namespace zorvek::link;

// Handles accepts exactly these names. Run sends every name except list through argument parsing
// and device opening.
const char* const kNames[] = {"list",        "info",           "read-params", "write-params",
                              "read-keymap", "query-wireless", "power"};

// The present supported interfaces, found by one claiming pass.
struct Scan {
    // The rows of this list have fixed positions. CommandRows relies on those positions to find
    // each device's command interface.
    LiveList live = DeviceCatalog::MakeLiveList();
    // Filled by ClaimPass. Later code passes these paths to PermissionFailure, and OpenDevice
    // matches them against the wanted rows.
    std::vector<std::string> denied;
    // False when ClaimPass could not enumerate the HID interfaces. Both callers then stop with
    // kExitNoDevice.
    bool listed = false;
};

// Runs one claiming pass through a fresh channel. The list of claimed indices is not kept.
Scan ScanDevices() {
    Scan scan;
    CHidChannel probe;
    std::vector<int> claimed;
    scan.listed = DeviceCatalog::ClaimPass(probe, scan.live, claimed, &scan.denied);
    return scan;
}

// Turns the catalog's kind constants into the words used in list output. Any other value gives
// "unknown".
const char* KindName(uint16_t kind) {
    switch (kind) {
    case kKindKeyboard:
        return "keyboard";
    case kKindMouse:
        return "mouse";
    case kKindMousePad:
        return "pad";
    case kKindMouseReceiver:
        return "mouse-receiver";
    case kKindHeadset:
        return "headset";
    case kKindKeyboardReceiver:
        return "keyboard-receiver";
    default:
        return "unknown";
    }
}

// Lowercase two-digit bytes separated by spaces. For example, {0x0a, 0xff} gives "0a ff". The
// four-byte buffer fits " %02x" plus its terminator.
std::string Hex(const uint8_t* bytes, size_t length) {
    std::string text;
    char two[4];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, i ? " %02x" : "%02x", bytes[i]);
        text += two;
    }
    return text;
}

int ListCommand(const CliContext& context) {
    Scan scan = ScanDevices();
    // The bus address is added to the message only when HidBusAddress returns a non-empty string.
    if (!scan.listed) {
        std::fprintf(stderr, "zorvekctl: cannot list HID interfaces%s%s\n",
                     HidBusAddress().empty() ? "" : " on the bus at ", HidBusAddress().c_str());
        return kExitNoDevice;
    }
    Json::Value rows(Json::arrayValue);
    // The printed index is the row's position in the whole live list. Disconnected rows are
    // skipped, so the indices shown can have gaps.
    for (size_t i = 0; i < scan.live.size(); ++i) {
        const InterfaceEntry& e = scan.live[i];
        if (!e.connected)
            continue;
        // Every role other than kRoleCommand is shown as "event".
        const char* role = e.role == kRoleCommand ? "command" : "event";
        if (context.json) {
            Json::Value row;
            row["index"] = static_cast<int>(i);
            row["kind"] = KindName(e.kind);
            row["role"] = role;
            row["vendor"] = e.vendorId;
            row["product"] = e.productId;
            row["path"] = e.path;
            rows.append(row);
        } else {
            // In text output, control characters in the path are escaped. JSON output carries the
            // path unchanged.
            std::printf("%2zu  %-17s %-7s %04x:%04x  %s\n", i, KindName(e.kind), role, e.vendorId,
                        e.productId, printable::EscapeControls(e.path).c_str());
        }
    }
    if (context.json)
        PrintJson(rows);
    // Denied paths do not suppress the rows. The rows are printed first, and then
    // PermissionFailure decides the exit status.
    if (scan.denied.empty())
        return kExitOk;
    // The rows are the output: the refusal goes to stderr as text.
    CliContext text = context;
    text.json = false;
    return PermissionFailure(text, scan.denied);
}

// Live rows of a device class's command interface: cable first, then receiver.
std::vector<int> CommandRows(const std::string& device) {
    // Indices are fixed positions in the live list, tried in the order returned. Any device word
    // other than mouse, keyboard or pad, headset included, gets row 10.
    if (device == "mouse")
        return {4, 6};
    if (device == "keyboard")
        return {0, 2};
    if (device == "pad")
        return {8};
    return {10};
}

// The command link of the chosen device, open in wired or receiver mode.
struct Device {
    CDeviceLink link;
    // True when the chosen row is a receiver kind. It selects both the channel that is opened and
    // the link mode.
    bool receiver = false;
};

// Opens the device; returns an exit status other than kExitOk on failure.
int OpenDevice(const CliContext& context, Device& device) {
    // OpenDevice scans afresh instead of reusing an earlier scan, so each command sees the
    // interfaces present when it runs.
    Scan scan = ScanDevices();
    if (!scan.listed) {
        std::fprintf(stderr, "zorvekctl: cannot list HID interfaces\n");
        return kExitNoDevice;
    }
    const InterfaceEntry* entry = nullptr;
    // The first connected row wins, so a cable connection is preferred over the receiver when both
    // are present.
    for (int row : CommandRows(context.device)) {
        if (!entry && scan.live[row].connected)
            entry = &scan.live[row];
    }
    if (!entry) {
        // When nothing is connected, each wanted row is compared with the denied paths by vendor,
        // product and collection number. A match is reported as a permission failure rather than
        // as a missing device.
        for (int row : CommandRows(context.device)) {
            const InterfaceEntry& wanted = scan.live[row];
            for (const std::string& path : scan.denied) {
                PathIds ids = DeviceCatalog::ParsePathIds(path);
                if (ids.vendorId == wanted.vendorId && ids.productId == wanted.productId &&
                    ids.collectionNumber == wanted.collectionNumber)
                    return PermissionFailure(context, {path});
            }
        }
        std::fprintf(stderr, "zorvekctl: no %s is present\n", context.device.c_str());
        return kExitNoDevice;
    }
    device.receiver = entry->kind == kKindMouseReceiver || entry->kind == kKindKeyboardReceiver;
    CHidChannel& channel =
        device.receiver ? device.link.ReceiverChannel() : device.link.WiredChannel();
    if (!channel.Open(entry->path, true, true)) {
        // A failed open with EACCES is reported as a permission problem. Any other error gives the
        // generic "cannot open" message.
        if (channel.LastError() == EACCES)
            return PermissionFailure(context, {entry->path});
        std::fprintf(stderr, "zorvekctl: cannot open %s\n",
                     printable::EscapeControls(entry->path).c_str());
        return kExitNoDevice;
    }
    // The link is marked open, and its mode set, only after the channel has opened, so a failed
    // open leaves both unset.
    device.link.SetOpen(true);
    device.link.SetMode(device.receiver ? kModeReceiver : kModeWired);
    return kExitOk;
}

// One configuration exchange: CMD_BEGIN, body, CMD_END; over a receiver the
// wireless device must answer first. Returns the first failing result code.
int Exchange(Device& device, const std::function<int()>& body) {
    // Over a receiver, Begin is never sent when the wireless device does not answer. The result is
    // then kResultWirelessAbsent.
    if (!device.link.QueryWireless())
        return kResultWirelessAbsent;
    // Each step runs only after the previous one succeeds. If the body fails, End is not sent and
    // the body's code is returned.
    int result = device.link.Begin();
    if (result == kResultOk)
        result = body();
    if (result == kResultOk)
        result = device.link.End();
    return result;
}

// In JSON, the bytes are added under key to extra, and the combined object is printed. Text output
// is a dump of 16 bytes per line with a hexadecimal offset. For example, 40 bytes print at 0000,
// 0010 and 0020, the last line holding 8 bytes.
void PrintBytes(const CliContext& context, const char* key, const uint8_t* bytes, size_t length,
                Json::Value extra = Json::Value(Json::objectValue)) {
    if (context.json) {
        Json::Value list(Json::arrayValue);
        for (size_t i = 0; i < length; ++i)
            list.append(bytes[i]);
        extra[key] = list;
        PrintJson(extra);
        return;
    }
    for (size_t i = 0; i < length; i += 16)
        std::printf("%04zx  %s\n", i, Hex(bytes + i, std::min<size_t>(16, length - i)).c_str());
}

int InfoCommand(const CliContext& context, Device& device) {
    // The block starts zeroed, so nothing uninitialised is printed; any byte the read does not
    // fill stays zero.
    uint8_t info[kInfoBlockSize] = {};
    int result = Exchange(device, [&] { return device.link.ReadInfo(info); });
    if (result != kResultOk)
        return ResultFailure(context, result, "reading the information block");
    // Reads two bytes as little-endian. For example, info[9]=0x34 and info[10]=0x12 give 0x1234.
    auto u16 = [&](size_t at) { return info[at] | info[at + 1] << 8; };
    Json::Value fields;
    // Byte 5 is the key count; KeymapCommand uses the same byte to size the key table.
    fields["keys"] = info[5];
    if (context.device == "mouse") {
        // Byte 6 counts units of 128. For example, a value of 4 reports 512.
        fields["macroMemory"] = info[6] * 128;
        fields["sensor"] = u16(9);
        fields["dpiStep"] = info[11];
        fields["dpiMax"] = u16(12);
        fields["dpiMin"] = u16(14);
    }
    if (context.json) {
        fields["mode"] = device.receiver ? "receiver" : "wired";
        PrintBytes(context, "block", info, sizeof info, fields);
        return kExitOk;
    }
    std::printf("information block (%s):\n", device.receiver ? "receiver" : "wired");
    PrintBytes(context, "block", info, sizeof info);
    // In text output the decoded fields follow the dump, in the order getMemberNames returns them,
    // each printed as an integer.
    for (const std::string& name : fields.getMemberNames())
        std::printf("%-12s %d\n", name.c_str(), fields[name].asInt());
    return kExitOk;
}

int ParamsCommand(const std::string& name, const CliContext& context, Device& device,
                  unsigned long offset, const std::vector<uint8_t>& source, unsigned long length) {
    if (name == "write-params") {
        // The offset was checked against 0xFFFF, and the source holds at most 0x10000 bytes. Both
        // go to the link within one exchange.
        int result = Exchange(device, [&] {
            return device.link.WriteParams(static_cast<uint32_t>(offset), source.data(),
                                           source.size());
        });
        if (result != kResultOk)
            return ResultFailure(context, result, "writing the settings");
        // A successful write prints an empty JSON object in JSON mode and nothing in text mode.
        if (context.json)
            PrintJson(Json::Value(Json::objectValue));
        return kExitOk;
    }
    // The buffer has LENGTH bytes, between 1 and 0x10000 as ParseArguments checked.
    std::vector<uint8_t> data(length);
    int result = Exchange(device, [&] {
        return device.link.ReadParams(static_cast<uint32_t>(offset), data.data(), data.size());
    });
    if (result != kResultOk)
        return ResultFailure(context, result, "reading the settings");
    PrintBytes(context, "bytes", data.data(), data.size());
    return kExitOk;
}

int KeymapCommand(const CliContext& context, Device& device) {
    uint8_t info[kInfoBlockSize] = {};
    std::vector<uint8_t> keys;
    // The information block and the key table are read in one exchange. The block size is three
    // bytes per key, so 104 keys give 312. A refused size is reported as kResultNoAnswer.
    int result = Exchange(device, [&] {
        int r = device.link.ReadInfo(info);
        if (r != kResultOk)
            return r;
        if (!device.link.SetBlockSize(static_cast<uint16_t>(info[5] * 3)))
            return static_cast<int>(kResultNoAnswer);
        keys.assign(device.link.BlockSize(), 0);
        return device.link.ReadKeymap(keys.data());
    });
    if (result != kResultOk)
        return ResultFailure(context, result, "reading the key table");
    if (context.json) {
        Json::Value table(Json::arrayValue);
        // Bytes are grouped into triples. The k + 2 bound means a trailing partial triple is never
        // printed.
        for (size_t k = 0; k + 2 < keys.size(); k += 3) {
            Json::Value key(Json::arrayValue);
            for (size_t b = 0; b < 3; ++b)
                key.append(keys[k + b]);
            table.append(key);
        }
        Json::Value out;
        out["keys"] = table;
        PrintJson(out);
        return kExitOk;
    }
    std::printf("%u keys (kind, parameter 1, parameter 2):\n", info[5]);
    for (size_t k = 0; k + 2 < keys.size(); k += 3)
        std::printf("%3zu  %s\n", k / 3, Hex(keys.data() + k, 3).c_str());
    return kExitOk;
}

int WirelessCommand(const CliContext& context, Device& device) {
    // Only the wireless query is sent. There is no Begin/End exchange, and the command succeeds
    // whether or not the device answers.
    bool reachable = device.link.QueryWireless();
    if (context.json) {
        Json::Value out;
        out["mode"] = device.receiver ? "receiver" : "wired";
        out["reachable"] = reachable;
        PrintJson(out);
    } else {
        std::printf("%s: %s\n", device.receiver ? "receiver" : "wired",
                    reachable ? "reachable" : "not reachable");
    }
    return kExitOk;
}

// What byte 1 of the power report says.
const char* ChargingText(uint8_t state) {
    switch (state) {
    case 0:
        return "on battery";
    case 1:
        return "charging";
    case 2:
        return "charged";
    default:
        return "unknown";
    }
}

int PowerCommand(const CliContext& context, Device& device) {
    // The power read is sent without a configuration exchange, but only after the wireless device
    // has answered.
    if (!device.link.QueryWireless())
        return ResultFailure(context, kResultWirelessAbsent, "reading the power state");
    uint8_t power[6] = {};
    int result = device.link.ReadPower(power, sizeof power, 0);
    if (result != kResultOk)
        return ResultFailure(context, result, "reading the power state");
    Json::Value words(Json::objectValue);
    // Byte 0 is the battery level, printed with a percent sign in text output.
    words["battery"] = power[0];
    words["charging"] = ChargingText(power[1]);
    if (context.json) {
        PrintBytes(context, "power", power, sizeof power, words);
        return kExitOk;
    }
    std::printf("battery      %d%%\ncharging     %s (%d)\n", power[0], ChargingText(power[1]),
                power[1]);
    PrintBytes(context, "power", power, sizeof power);
    return kExitOk;
}

bool Handles(const std::string& name) {
    for (const char* known : kNames) {
        if (name == known)
            return true;
    }
    return false;
}

// Checks the words of a device command; kExitOk when they are right.
int ParseArguments(const std::string& name, const CliContext& context, unsigned long& offset,
                   unsigned long& length, std::vector<uint8_t>& bytes) {
    const std::vector<std::string>& args = context.args;
    // read-params and write-params take exactly two words; all the other commands take none.
    size_t expected = name == "read-params" || name == "write-params" ? 2 : 0;
    if (args.size() != expected)
        return UsageError(name + (expected ? " needs two arguments" : " takes no arguments"));
    if (context.device.empty())
        return UsageError(name + " needs --device mouse|keyboard|pad|headset");
    // The pad is refused for power with kExitFailed, not as a usage error. This happens before any
    // device is opened.
    if (name == "power" && context.device == "pad") {
        std::fprintf(stderr, "zorvekctl: the mouse pad has no battery and reports no power "
                             "state\n");
        return kExitFailed;
    }
    if (expected == 0)
        return kExitOk;
    // The offset is at most 0xFFFF. A read length must be 1 to 0x10000, and written data may hold
    // up to 0x10000 bytes.
    if (!ParseNumber(args[0], 0xFFFF, offset))
        return UsageError("OFFSET must be a number from 0 to 0xffff");
    if (name == "read-params" && (!ParseNumber(args[1], 0x10000, length) || length == 0))
        return UsageError("LENGTH must be a number from 1 to 0x10000");
    if (name == "write-params" && (!ParseHexBytes(args[1], bytes) || bytes.size() > 0x10000))
        return UsageError("HEXBYTES must be pairs of hexadecimal digits, e.g. 0a0b0c");
    return kExitOk;
}

int Run(const std::string& name, const CliContext& context) {
    // list skips argument parsing and device opening, since it scans every interface itself.
    if (name == "list") {
        if (!context.args.empty())
            return UsageError("list takes no arguments");
        return ListCommand(context);
    }
    unsigned long offset = 0, length = 0;
    std::vector<uint8_t> bytes;
    int status = ParseArguments(name, context, offset, length, bytes);
    if (status != kExitOk)
        return status;
    Device device;
    status = OpenDevice(context, device);
    if (status != kExitOk)
        return status;
    if (name == "info")
        return InfoCommand(context, device);
    if (name == "read-params" || name == "write-params")
        return ParamsCommand(name, context, device, offset, bytes, length);
    if (name == "read-keymap")
        return KeymapCommand(context, device);
    if (name == "query-wireless")
        return WirelessCommand(context, device);
    // Handles has limited the names, so the only name left here is power.
    return PowerCommand(context, device);
}

} // namespace

// Handles filters this group's command names, Run dispatches them, and the text is this group's
// part of the help output.
const CommandGroup kLinkCommands = {
    Handles, Run,
    "  list                           claimed device interfaces (index, kind, role, ids, path)\n"
    "  info                           information block of --device\n"
    "  read-params OFFSET LENGTH      read settings bytes (one configuration exchange)\n"
    "  write-params OFFSET HEXBYTES   write settings bytes (one configuration exchange)\n"
    "  read-keymap                    information block, then the key table\n"
    "  query-wireless                 whether the wireless device answers its receiver\n"
    "  power                          battery level and charging state (and the 6 bytes);\n"
    "                                 not for the pad, which has none\n"};

} // namespace zorvek::cli
