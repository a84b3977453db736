#pragma once

#include "sim/VhidNodeInfo.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// What the emulated devices are: their USB identities and report
// descriptors, and the factory contents of their firmware memories.
namespace zorvek::sim {

// Physical devices. The mouse and the keyboard each keep one firmware,
// reached by cable or through their wireless receiver.
enum class SimDevice : int { Mouse = 0, Keyboard = 1, Pad = 2, Headset = 3 };
inline constexpr int kSimDevices = 4;

// Ways a device is attached; each is one node of the bus.
enum class SimAttachment : int {
    Mouse = 0,
    MouseReceiver = 1,
    Keyboard = 2,
    KeyboardReceiver = 3,
    Pad = 4,
    Headset = 5,
};
inline constexpr int kSimAttachments = 6;

// One attachment: its bus node and the report ids the emulator uses on it.
struct AttachmentModel {
    SimAttachment attachment = SimAttachment::Mouse;
    SimDevice device = SimDevice::Mouse;
    bool receiver = false;       // a wireless receiver: answers 0xAA while the device is off
    uint8_t commandReportId = 4; // 64-byte command reports, both directions
    uint8_t eventReportId = 0;   // consumer-page event reports; 0 when the node has none
    uint8_t ledReportId = 0;     // 17-byte LED output report (headset); 0 when none
    size_t maxChunk = 56;        // longest payload the attachment accepts per frame
    VhidNodeInfo node;
    // Interface 0 (boot mouse or keyboard) plugged alongside; empty name: none.
    VhidNodeInfo bootNode;
};

// Factory state of one device's firmware. Memory sizes of 0 mean the device
// does not know the commands of that memory.
struct FirmwareModel {
    SimDevice device = SimDevice::Mouse;
    std::array<uint8_t, 34> info{};
    std::vector<uint8_t> keyTable;  // 3 bytes per key slot, 512 bytes of room
    std::vector<uint8_t> keyTable2; // second key layer
    std::vector<uint8_t> keyExtra;  // one byte per key slot (LED slot of the key)
    std::vector<uint8_t> settings;  // every on-device profile's settings block
    size_t settingsStride = 0;      // offset between two profiles' blocks
    size_t stageByte = 0;           // byte of a block that holds the active DPI stage (0: none)
    size_t macroSize = 0;
    size_t shootSize = 0;
    size_t lightBankSize = 0;       // all colour banks, 512 bytes apart
    size_t liveFrameSize = 0;       // live lighting frame
    std::array<uint8_t, 6> power{}; // battery %, charging state, 0, wireless, 0, phone type
};

AttachmentModel MakeAttachmentModel(SimAttachment attachment);
FirmwareModel MakeFirmwareModel(SimDevice device);

SimDevice DeviceOf(SimAttachment attachment);
// Names used by zorvek-sim and as node names: "mouse", "mouse-receiver",
// "keyboard", "keyboard-receiver", "pad", "headset".
const char* AttachmentName(SimAttachment attachment);
bool ParseAttachment(std::string_view text, SimAttachment& attachment);
// "mouse", "keyboard", "pad", "headset".
const char* DeviceName(SimDevice device);
bool ParseDevice(std::string_view text, SimDevice& device);

// The factory key code of each key slot of the keyboard and of the mouse.
const std::vector<uint32_t>& KeyboardFactoryCodes();
const std::vector<uint32_t>& MouseFactoryCodes();

} // namespace zorvek::sim
