/*
 * Builds the static descriptions the emulator plugs in. Each attachment gets an AttachmentModel
 * with its bus identity, HID report descriptor, report ids and chunk limit. Each device gets a
 * FirmwareModel with info bytes, key tables, per-profile settings blocks and memory sizes.
 * Descriptors are assembled with HidDescriptorWriter from shared collection helpers, and every
 * settings block starts with the same lighting bytes. The name tables map both enums to text and
 * back by index, so their order must follow the enum values from 0.
 */
#include "sim/DeviceModels.h"

#include "sim/HidDescriptorWriter.h"

namespace zorvek::sim {

namespace {

constexpr uint16_t kVendor = 0x320F;
constexpr uint16_t kHeadsetVendor = 0x0C76;
constexpr uint8_t kKeyboardReportId = 1;
// The mouse and system-control collections share the pointer id; an interface-1 descriptor
// contains only one of them.
constexpr uint8_t kPointerReportId = 2;
constexpr uint8_t kEventReportId = 3;
constexpr uint8_t kCommandReportId = 4;
// The headset numbers its reports separately: id 1 there is its button report, not a keyboard.
constexpr uint8_t kHeadsetButtonsReportId = 1;
constexpr uint8_t kLedReportId = 0xFF;
// Event codes the consumer collection reports: 0x401.. notifications, key
// slots 0x500..0x6FF, profile changes 0x1000..0x11FF.
constexpr uint32_t kHighestEventCode = 0x1FFF;

using W = HidDescriptorWriter;

// Input after the report id is a modifier bitmap, one constant byte and six key-array bytes, 8
// bytes in all. With leds, a 5-bit LED output is padded to one byte.
void KeyboardCollection(W& w, bool leds) {
    w.UsagePage(0x01).Usage(0x06).Collection(W::kApplication).ReportId(kKeyboardReportId);
    w.UsagePage(0x07).UsageMinimum(0xE0).UsageMaximum(0xE7).LogicalMinimum(0).LogicalMaximum(1);
    w.ReportSize(1).ReportCount(8).Input(W::kData | W::kVariable);
    w.ReportSize(8).ReportCount(1).Input(W::kConstant);
    w.ReportSize(8).ReportCount(6).LogicalMinimum(0).LogicalMaximum(0xFF);
    w.UsageMinimum(0).UsageMaximum(0xFF).Input(W::kData | W::kArray);
    if (leds) {
        w.UsagePage(0x08).UsageMinimum(1).UsageMaximum(5).LogicalMaximum(1);
        w.ReportSize(1).ReportCount(5).Output(W::kData | W::kVariable);
        w.ReportSize(3).ReportCount(1).Output(W::kConstant);
    }
    w.EndCollection();
}

// Input after the report id is 5 buttons plus 3 pad bits, 16-bit X and Y, and an 8-bit wheel: 1 +
// 4 + 1 = 6 bytes.
void MouseCollection(W& w) {
    w.UsagePage(0x01).Usage(0x02).Collection(W::kApplication).ReportId(kPointerReportId);
    w.Usage(0x01).Collection(W::kPhysical);
    w.UsagePage(0x09).UsageMinimum(1).UsageMaximum(5).LogicalMinimum(0).LogicalMaximum(1);
    w.ReportSize(1).ReportCount(5).Input(W::kData | W::kVariable);
    w.ReportSize(3).ReportCount(1).Input(W::kConstant);
    w.UsagePage(0x01).Usage(0x30).Usage(0x31).LogicalMinimum(-32767).LogicalMaximum(32767);
    w.ReportSize(16).ReportCount(2).Input(W::kData | W::kVariable | W::kRelative);
    w.Usage(0x38).LogicalMinimum(-127).LogicalMaximum(127);
    w.ReportSize(8).ReportCount(1).Input(W::kData | W::kVariable | W::kRelative);
    w.EndCollection().EndCollection();
}

// Three 1-bit controls padded to one byte, under the pointer id of the mouse collection this one
// replaces.
void SystemControlCollection(W& w) {
    w.UsagePage(0x01).Usage(0x80).Collection(W::kApplication).ReportId(kPointerReportId);
    w.UsageMinimum(0x81).UsageMaximum(0x83).LogicalMinimum(0).LogicalMaximum(1);
    w.ReportSize(1).ReportCount(3).Input(W::kData | W::kVariable);
    w.ReportSize(5).ReportCount(1).Input(W::kConstant);
    w.EndCollection();
}

// One 16-bit usage array: a report carries the event code as the pressed
// usage, which the host reads as the first usage of the first button item.
void EventCollection(W& w) {
    w.UsagePage(0x0C).Usage(0x01).Collection(W::kApplication).ReportId(kEventReportId);
    w.UsageMinimum(1).UsageMaximum(kHighestEventCode);
    w.LogicalMinimum(1).LogicalMaximum(kHighestEventCode);
    // A single 16-bit field holds every code up to kHighestEventCode. A value of 0 is outside the
    // logical range, so the array reports no usage.
    w.ReportSize(16).ReportCount(1).Input(W::kData | W::kArray);
    w.EndCollection();
}

// 63 bytes each way plus the report id make the 64-byte command frame; input and output differ
// only in their usage.
void CommandReports(W& w) {
    w.ReportId(kCommandReportId).LogicalMinimum(0).LogicalMaximum(0xFF).ReportSize(8);
    w.ReportCount(63).Usage(0x01).Input(W::kData | W::kVariable);
    w.ReportCount(63).Usage(0x02).Output(W::kData | W::kVariable);
}

void CommandCollection(W& w) {
    w.UsagePage(0xFF1C).Usage(0x92).Collection(W::kApplication);
    CommandReports(w);
    w.EndCollection();
}

// Interface 1 of the vendor's devices: keyboard, mouse or system control,
// consumer events (collection 3) and the command collection (collection 4).
std::vector<uint8_t> InterfaceOneDescriptor(bool mouse, bool keyboardLeds) {
    W w;
    KeyboardCollection(w, keyboardLeds);
    if (mouse)
        MouseCollection(w);
    else
        SystemControlCollection(w);
    EventCollection(w);
    CommandCollection(w);
    return w.Bytes();
}

// Interface 0: the boot mouse or boot keyboard, without report ids.
std::vector<uint8_t> BootDescriptor(bool mouse) {
    // Boot reports carry no report id. The mouse sends 5 buttons and 3 pad bits, then 8-bit X, Y
    // and wheel, for 4 bytes in all.
    W w;
    if (mouse) {
        w.UsagePage(0x01).Usage(0x02).Collection(W::kApplication).Usage(0x01);
        w.Collection(W::kPhysical).UsagePage(0x09).UsageMinimum(1).UsageMaximum(5);
        w.LogicalMinimum(0).LogicalMaximum(1).ReportSize(1).ReportCount(5);
        w.Input(W::kData | W::kVariable).ReportSize(3).ReportCount(1).Input(W::kConstant);
        w.UsagePage(0x01).Usage(0x30).Usage(0x31).Usage(0x38).LogicalMinimum(-127);
        w.LogicalMaximum(127).ReportSize(8).ReportCount(3);
        w.Input(W::kData | W::kVariable | W::kRelative).EndCollection().EndCollection();
        return w.Bytes();
    }
    // The keyboard input is 8 bytes: modifiers, a constant byte and six keys. Its LED output is 5
    // bits padded to one byte.
    w.UsagePage(0x01).Usage(0x06).Collection(W::kApplication);
    w.UsagePage(0x07).UsageMinimum(0xE0).UsageMaximum(0xE7).LogicalMinimum(0).LogicalMaximum(1);
    w.ReportSize(1).ReportCount(8).Input(W::kData | W::kVariable);
    w.ReportSize(8).ReportCount(1).Input(W::kConstant);
    w.UsagePage(0x08).UsageMinimum(1).UsageMaximum(5).ReportSize(1).ReportCount(5);
    w.Output(W::kData | W::kVariable).ReportSize(3).ReportCount(1).Output(W::kConstant);
    w.UsagePage(0x07).UsageMinimum(0).UsageMaximum(0xFF).LogicalMaximum(0xFF);
    w.ReportSize(8).ReportCount(6).Input(W::kData | W::kArray).EndCollection();
    return w.Bytes();
}

// The headset's interface 3: one consumer collection with its volume
// buttons, the command reports and the LED output report.
std::vector<uint8_t> HeadsetDescriptor() {
    W w;
    w.UsagePage(0x0C).Usage(0x01).Collection(W::kApplication);
    w.ReportId(kHeadsetButtonsReportId).LogicalMinimum(0).LogicalMaximum(1);
    w.Usage(0xE9).Usage(0xEA).Usage(0xE2).ReportSize(1).ReportCount(3);
    w.Input(W::kData | W::kVariable);
    w.ReportSize(5).ReportCount(1).Input(W::kConstant);
    // Switching to the vendor page inside the consumer collection keeps the command and LED
    // reports on this one interface.
    w.UsagePage(0xFF1C);
    CommandReports(w);
    // The LED output is 16 bytes after id 0xFF, 17 in all, the same as kLedReportLength in the
    // emulator.
    w.ReportId(kLedReportId).ReportCount(16).Usage(0x03).Output(W::kData | W::kVariable);
    w.EndCollection();
    return w.Bytes();
}

// Finds the value among the first count values of Enum whose name is text.
template <typename Enum>
bool ParseName(std::string_view text, int count, const char* (*name)(Enum), Enum& value) {
    // Relies on the Enum values 0..count-1 being contiguous. On no match, value is left unchanged.
    for (int i = 0; i < count; ++i) {
        if (text == name(static_cast<Enum>(i))) {
            value = static_cast<Enum>(i);
            return true;
        }
    }
    return false;
}

void PutLe16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

std::vector<uint8_t> KeyTableOf(const std::vector<uint32_t>& codes) {
    // Each slot takes 3 bytes, high byte first; for example, 0x200029 in slot 1 fills bytes 3..5
    // with 20 00 29. The 512 bytes hold 170 slots with 2 bytes spare, and unused slots stay zero.
    std::vector<uint8_t> table(512, 0);
    for (size_t slot = 0; slot < codes.size(); ++slot) {
        table[slot * 3] = static_cast<uint8_t>(codes[slot] >> 16);
        table[slot * 3 + 1] = static_cast<uint8_t>(codes[slot] >> 8);
        table[slot * 3 + 2] = static_cast<uint8_t>(codes[slot]);
    }
    return table;
}

// Lighting bytes shared by every settings block: effect code 0 (the first
// lighting mode), brightness step 4, 4 - speed step 2, direction 0,
// multicolour on, red.
void PutLighting(uint8_t* block) {
    const uint8_t lighting[] = {0x00, 4, 2, 0, 1, 0xFF, 0x00, 0x00};
    // Writes block bytes 1..8; byte 0 is left to the caller.
    for (size_t i = 0; i < sizeof lighting; ++i)
        block[1 + i] = lighting[i];
}

void MouseSettings(FirmwareModel& m) {
    // There are five 128-byte profile blocks, and stageByte 12 is the byte that holds the active
    // DPI stage.
    m.settingsStride = 128;
    m.stageByte = 12;
    m.settings.assign(5 * 128, 0);
    // DPI stages as slider values: 400, 800, 1600, 3200 and 6400 DPI.
    const uint8_t stages[5] = {3, 7, 15, 31, 54};
    const uint8_t colours[5][3] = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}};
    for (size_t p = 0; p < 5; ++p) {
        uint8_t* block = m.settings.data() + p * 128;
        PutLighting(block);
        block[11] = 3; // report-rate stage
        block[12] = 1; // active DPI stage
        for (size_t s = 0; s < 5; ++s) {
            // Each stage takes 9 bytes from offset 14: a flag, byte 1 left zero, X and Y slider
            // values little-endian, then red, green and blue. Five stages fill bytes 14..58.
            uint8_t* stage = block + 14 + 9 * s;
            stage[0] = 1;
            PutLe16(stage + 2, stages[s]);
            PutLe16(stage + 4, stages[s]);
            stage[6] = colours[s][0];
            stage[7] = colours[s][1];
            stage[8] = colours[s][2];
        }
        block[59] = 1;
        PutLe16(block + 60, 1920);
        PutLe16(block + 62, 1080);
    }
    // Byte 0 of the first block serves as the active profile, which PutLighting never writes.
    m.settings[0] = 0; // active on-device profile
}

FirmwareModel MouseFirmware() {
    FirmwareModel m;
    m.device = SimDevice::Mouse;
    m.info = {0x01, 0x05, 0x74, 0x70, 2, 11, 24};
    PutLe16(&m.info[9], 13093); // sensor identifier
    m.info[11] = 100;           // DPI step
    PutLe16(&m.info[12], 153);  // largest slider value
    PutLe16(&m.info[14], 100);  // smallest DPI
    m.keyTable = KeyTableOf(MouseFactoryCodes());
    MouseSettings(m);
    m.macroSize = 24 * 128;
    m.shootSize = 4096;
    m.power = {85, 0, 0, 0, 0, 0};
    return m;
}

FirmwareModel KeyboardFirmware() {
    FirmwareModel m;
    m.device = SimDevice::Keyboard;
    const auto& codes = KeyboardFactoryCodes();
    m.info = {0x01, 0x05, 0x80, 0x50, 1, static_cast<uint8_t>(codes.size()), 38};
    m.keyTable = KeyTableOf(codes);
    m.keyTable2 = m.keyTable;
    // keyExtra maps each used slot to its own index; the bytes up to 170 beyond that stay 0xFF.
    m.keyExtra.assign(170, 0xFF);
    for (size_t slot = 0; slot < codes.size(); ++slot)
        m.keyExtra[slot] = static_cast<uint8_t>(slot);
    m.settingsStride = 33;
    m.stageByte = 17;
    m.settings.assign(160, 0);
    // The keyboard leaves the factory in its wave (effect code 1).
    for (size_t p = 4; p-- > 0;) {
        PutLighting(m.settings.data() + p * 33);
        m.settings[p * 33 + 1] = 1;
    }
    m.settings[0] = 0;
    m.macroSize = 4864;
    m.lightBankSize = 8 * 512;
    m.liveFrameSize = 512;
    m.power = {100, 0, 0, 0, 0, 0};
    return m;
}

FirmwareModel LightingFirmware(SimDevice device, uint8_t type) {
    FirmwareModel m;
    m.device = device;
    // Pad and headset differ only in the type byte and the power byte, which is 70 for the headset
    // and 0 for the pad. Each gets four 64-byte lighting blocks and no key tables.
    m.info = {0x01, 0x05, 0x00, 0x00, type, 0, 0};
    m.settingsStride = 64;
    m.settings.assign(4 * 64, 0);
    for (size_t p = 0; p < 4; ++p)
        PutLighting(m.settings.data() + p * 64);
    m.power = {device == SimDevice::Headset ? uint8_t{70} : uint8_t{0}, 0, 0, 0, 0, 0};
    return m;
}

} // namespace

const std::vector<uint32_t>& KeyboardFactoryCodes() {
    // Key slot k holds the factory code of logical key k; the slots of the
    // logical keys that have no key on this keyboard are empty (0x000000).
    static const std::vector<uint32_t> codes = {
        0x200029, 0x20003A, 0x20003B, 0x20003C, 0x20003D, 0x20003E, 0x20003F, 0x200040, 0x200041,
        0x200042, 0x200043, 0x200044, 0x200045, 0x200046, 0x200047, 0x200048, 0xA01B00, 0xA02400,
        0x000000, 0x000000, 0x000000, 0x200035, 0x20001E, 0x20001F, 0x200020, 0x200021, 0x200022,
        0x200023, 0x200024, 0x200025, 0x200026, 0x200027, 0x20002D, 0x20002E, 0x20002A, 0x200049,
        0x20004A, 0x20004B, 0x200053, 0x200054, 0x200055, 0x200056, 0x20002B, 0x200014, 0x20001A,
        0x200008, 0x200015, 0x200017, 0x20001C, 0x200018, 0x20000C, 0x200012, 0x200013, 0x20002F,
        0x200030, 0x200031, 0x20004C, 0x20004D, 0x20004E, 0x20005F, 0x200060, 0x200061, 0x200032,
        0x200039, 0x200004, 0x200016, 0x200007, 0x200009, 0x20000A, 0x20000B, 0x20000D, 0x20000E,
        0x20000F, 0x200033, 0x200034, 0x200028, 0x20005C, 0x20005D, 0x20005E, 0x20008A, 0x20008B,
        0x200090, 0x200091, 0x200088, 0x200200, 0x20001D, 0x20001B, 0x200006, 0x200019, 0x200005,
        0x200011, 0x200010, 0x200036, 0x200037, 0x200038, 0x202000, 0x200052, 0x200059, 0x20005A,
        0x20005B, 0x200087, 0x200089, 0x200064, 0x200085, 0x000000, 0x200100, 0x200800, 0x200400,
        0x20002C, 0x204000, 0xA00100, 0x200065, 0x201000, 0x200050, 0x200051, 0x20004F, 0x200062,
        0x200063, 0x200058, 0x200057, 0xD0A201, 0xD0A202, 0xD0A203, 0xD0A204, 0xD0A205, 0x208000,
    };
    return codes;
}

const std::vector<uint32_t>& MouseFactoryCodes() {
    static const std::vector<uint32_t> codes = {
        0x100100, 0x100200, 0x100400, 0x101000, 0x100800, 0x130100,
        0x130200, 0x130300, 0xA01B00, 0x169001, 0x147802,
    };
    return codes;
}

AttachmentModel MakeAttachmentModel(SimAttachment attachment) {
    AttachmentModel m;
    m.attachment = attachment;
    m.device = DeviceOf(attachment);
    m.node.name = AttachmentName(attachment);
    m.node.vendor = kVendor;
    m.node.version = 0x0105;
    m.node.interfaceNumber = 1;
    m.eventReportId = kEventReportId;
    m.receiver =
        attachment == SimAttachment::MouseReceiver || attachment == SimAttachment::KeyboardReceiver;
    // Receivers carry 24-byte chunks and wired attachments the full 56-byte payload;
    // DeviceEmulator rejects longer requests except shoot writes.
    m.maxChunk = m.receiver ? 24 : 56;
    switch (attachment) {
    case SimAttachment::Mouse:
    case SimAttachment::MouseReceiver:
        m.node.product = m.receiver ? 0x221D : 0x7074;
        m.node.descriptor = InterfaceOneDescriptor(true, false);
        // The boot node copies vendor, product and version and gets its own descriptor. After the
        // switch it is renamed and moved to interface 0.
        m.bootNode = m.node;
        m.bootNode.descriptor = BootDescriptor(true);
        break;
    case SimAttachment::Keyboard:
    case SimAttachment::KeyboardReceiver:
        m.node.product = m.receiver ? 0x5088 : 0x5080;
        m.node.descriptor = InterfaceOneDescriptor(false, true);
        m.bootNode = m.node;
        m.bootNode.descriptor = BootDescriptor(false);
        break;
    case SimAttachment::Pad:
        m.node.product = 0x1004;
        m.node.descriptor = InterfaceOneDescriptor(false, false);
        break;
    case SimAttachment::Headset:
        m.node.vendor = kHeadsetVendor;
        m.node.product = 0x1630;
        m.node.version = 0x0100;
        m.node.interfaceNumber = 3;
        m.node.descriptor = HeadsetDescriptor();
        // With event id 0, SendEvent refuses for the headset; it takes LED output reports instead.
        m.eventReportId = 0;
        m.ledReportId = kLedReportId;
        break;
    }
    // The pad and headset leave the boot name empty, which tells DeviceEmulator::Plug to add no
    // boot node.
    if (!m.bootNode.name.empty()) {
        m.bootNode.name += "-boot";
        m.bootNode.interfaceNumber = 0;
    }
    return m;
}

FirmwareModel MakeFirmwareModel(SimDevice device) {
    switch (device) {
    case SimDevice::Mouse:
        return MouseFirmware();
    case SimDevice::Keyboard:
        return KeyboardFirmware();
    case SimDevice::Pad:
        return LightingFirmware(device, 3);
    case SimDevice::Headset:
        return LightingFirmware(device, 7);
    }
    // Reached only for a value outside the enum's named cases.
    return MouseFirmware();
}

SimDevice DeviceOf(SimAttachment attachment) {
    switch (attachment) {
    case SimAttachment::Mouse:
    case SimAttachment::MouseReceiver:
        return SimDevice::Mouse;
    case SimAttachment::Keyboard:
    case SimAttachment::KeyboardReceiver:
        return SimDevice::Keyboard;
    case SimAttachment::Pad:
        return SimDevice::Pad;
    case SimAttachment::Headset:
        return SimDevice::Headset;
    }
    // Reached only for a value outside the enum's named cases.
    return SimDevice::Mouse;
}

const char* AttachmentName(SimAttachment attachment) {
    static const char* const kNames[kSimAttachments] = {
        "mouse", "mouse-receiver", "keyboard", "keyboard-receiver", "pad", "headset"};
    // Indexes the table by the enum value, so the order here must match SimAttachment.
    return kNames[static_cast<int>(attachment)];
}

bool ParseAttachment(std::string_view text, SimAttachment& attachment) {
    // Returns the value whose AttachmentName equals text exactly; for example, "pad" gives the
    // value at index 4 of the name table.
    return ParseName(text, kSimAttachments, AttachmentName, attachment);
}

const char* DeviceName(SimDevice device) {
    static const char* const kNames[kSimDevices] = {"mouse", "keyboard", "pad", "headset"};
    // Indexes the table by the enum value, so the order here must match SimDevice.
    return kNames[static_cast<int>(device)];
}

bool ParseDevice(std::string_view text, SimDevice& device) {
    return ParseName(text, kSimDevices, DeviceName, device);
}

} // namespace zorvek::sim
