/*
 * Converts the devices' firmware memories to and from one JSON document. Snapshot walks every
 * device and the kKept table, writing each non-empty region as hexadecimal under its name. Restore
 * checks the format, the version and the devices object, then has ReadDevice check every memory
 * and collect it as a pending Write. Only once every device and memory has passed are the writes
 * applied, so any failure leaves all memories as they were.
 */
#include "sim/SimState.h"

#include "common/HexText.h"
#include "common/JsonAccess.h"

#include <utility>
#include <vector>

namespace zorvek::sim::simstate {

namespace {

using Region = FirmwareMemory::Region;

// The one table of kept regions and their JSON names, used in both directions: a region added here
// is both written by Snapshot and accepted by Restore, in this order.
constexpr std::pair<Region, const char*> kKept[] = {
    {Region::Settings, "settings"},   {Region::KeyTable, "keyTable"},
    {Region::KeyTable2, "keyTable2"}, {Region::Macros, "macros"},
    {Region::Shoot, "shoot"},         {Region::LightBanks, "lightBanks"},
};

// Exact, case-sensitive match; nullptr for any name not in kKept, which Restore reports as an
// unknown memory.
const std::pair<Region, const char*>* KeptRegion(const std::string& name) {
    for (const auto& kept : kKept) {
        if (name == kept.second)
            return &kept;
    }
    return nullptr;
}

// A checked write waiting to be applied; firmware is not owned and points into the array Restore's
// caller passes in.
struct Write {
    FirmwareMemory* firmware;
    Region region;
    std::vector<uint8_t> bytes;
};

// Checks one device's memories and collects what they would write.
bool ReadDevice(const std::string& device, const Json::Value& memories, FirmwareMemory& firmware,
                std::vector<Write>& writes, std::string& problem) {
    if (!memories.isObject()) {
        problem = "device \"" + device + "\" is not an object";
        return false;
    }
    for (const std::string& name : memories.getMemberNames()) {
        const auto* kept = KeptRegion(name);
        if (!kept) {
            problem = "device \"" + device + "\" has an unknown memory \"" + name + "\"";
            return false;
        }
        Write write{&firmware, kept->first, {}};
        const Json::Value& text = memories[name];
        // The short-circuit keeps asString from being called on a value that is not a string.
        if (!text.isString() || !hex::Decode(text.asString(), write.bytes)) {
            problem = "memory \"" + name + "\" of \"" + device + "\" is not hexadecimal";
            return false;
        }
        // The decoded length must equal the region's current size, since the write replaces the
        // region whole; a 64-byte region given 63 bytes fails with "has 63 bytes instead of 64".
        if (write.bytes.size() != firmware.Read(kept->first).size()) {
            problem = "memory \"" + name + "\" of \"" + device + "\" has " +
                      std::to_string(write.bytes.size()) + " bytes instead of " +
                      std::to_string(firmware.Read(kept->first).size());
            return false;
        }
        writes.push_back(std::move(write));
    }
    return true;
}

} // namespace

Json::Value Snapshot(const Firmwares& firmware) {
    Json::Value root(Json::objectValue);
    root["format"] = kFormat;
    root["version"] = kVersion;
    Json::Value& devices = root["devices"] = Json::Value(Json::objectValue);
    for (const auto& memory : firmware) {
        // The member name comes from DeviceName, which Restore turns back into a device with
        // ParseDevice.
        Json::Value& device = devices[DeviceName(memory->Device())] =
            Json::Value(Json::objectValue);
        for (const auto& [region, name] : kKept) {
            std::vector<uint8_t> bytes = memory->Read(region);
            // Empty regions are left out, so a restore never writes them.
            if (!bytes.empty())
                device[name] = hex::Encode(bytes);
        }
    }
    return root;
}

bool Restore(const Json::Value& document, const Firmwares& firmware, std::string& problem) {
    if (!document.isObject() || json::AsString(json::Member(document, "format")) != kFormat) {
        problem = std::string("not a \"") + kFormat + "\" document";
        return false;
    }
    // A range from kVersion to kVersion accepts exactly that version and nothing else.
    if (json::IntegerIn(json::Member(document, "version"), kVersion, kVersion) == std::nullopt) {
        problem = "not version " + std::to_string(kVersion);
        return false;
    }
    const Json::Value& devices = json::Member(document, "devices");
    if (!devices.isObject()) {
        problem = "no \"devices\" object";
        return false;
    }
    std::vector<Write> writes;
    for (const std::string& name : devices.getMemberNames()) {
        SimDevice device;
        if (!ParseDevice(name, device)) {
            problem = "unknown device \"" + name + "\"";
            return false;
        }
        // Indexes the array by the device's enum value, so it must be laid out one memory per
        // SimDevice in enum order.
        if (!ReadDevice(name, devices[name], *firmware[static_cast<size_t>(device)], writes,
                        problem))
            return false;
    }
    // Reached only after every memory passed its checks; each write starts at offset 0 with the
    // region's full size.
    for (const Write& write : writes)
        write.firmware->Write(write.region, 0, write.bytes);
    return true;
}

} // namespace zorvek::sim::simstate
