#pragma once

#include "devices/ConfigExchange.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zorvek {

using InfoBlock = std::array<uint8_t, link::kInfoBlockSize>;

// What writing the macro image of a keyboard or a mouse needs to know.
struct MacroDownload {
    std::string dataFolder;        // holds "macro.config" and the ".mac" files
    std::vector<int> macroNumbers; // in the order the key table numbers them
    // The device's macro memory in bytes, from its information block.
    std::function<std::size_t(const InfoBlock&)> memoryOf;
    ConfigExchange::Receiver receiver = ConfigExchange::Receiver::Ask;
    // A failed write reports the link's first failing result (a negative
    // one; a failure without a code, such as a timeout, still reports -1)
    // instead of -1.
    bool reportLinkResult = false;
};

// Reads the device's information block (kept in info), builds the macro
// image and writes it in one configuration exchange. Returns 0 when written
// or when there is nothing to write, -1 when the device could not be read or
// written (or the link's result, see reportLinkResult), or how far (in 4-byte events, plus one) the
// image is over the memory; nothing is written then.
int WriteMacroImage(link::CDeviceLink& link, const MacroDownload& download, InfoBlock& info);

} // namespace zorvek
