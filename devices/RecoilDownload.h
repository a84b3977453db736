#pragma once

#include "link/CDeviceLink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvek {

// What writing the recoil tables came to.
struct RecoilWrite {
    int result = 0;       // link::kResultOk, or the first failing result
    bool refused = false; // the tables were not written: why says why
    std::string why;
};

// The event image of the four guns of the data folder
// ("ShootData_0..3.Shoot"). A gun of more than 30 bullets, or an image that
// the 16-bit length field cannot hold, is refused (outcome.refused, with
// kResultNotWritten): nothing is to be sent then.
std::vector<uint8_t> CheckedRecoilImage(const std::string& dataFolder, RecoilWrite& outcome);
// Writes an image to the mouse (CMD_WRITE_SHOOT) in one configuration
// exchange, through the receiver only once the mouse answers: the exchange's
// result.
int WriteRecoilImage(link::CDeviceLink& link, const std::vector<uint8_t>& image);
// Both.
RecoilWrite WriteRecoilImage(link::CDeviceLink& link, const std::string& dataFolder);

} // namespace zorvek
