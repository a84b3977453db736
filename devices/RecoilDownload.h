#pragma once

#include "link/CDeviceLink.h"

#include <string>

namespace zorvek {

// What writing the recoil tables came to.
struct RecoilWrite {
    int result = 0;       // link::kResultOk, or the first failing result
    bool refused = false; // the tables were not written: why says why
    std::string why;
};

// Writes the four guns of the data folder ("ShootData_0..3.Shoot") to the
// mouse as one event image (CMD_WRITE_SHOOT) in one configuration exchange,
// through the receiver only once the mouse answers. A gun of more than 30
// bullets, or an image that the 16-bit length field cannot hold, is refused
// before anything is sent.
RecoilWrite WriteRecoilImage(link::CDeviceLink& link, const std::string& dataFolder);

} // namespace zorvek
