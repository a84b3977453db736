/*
 * Builds the recoil event image from the data folder's gun files and refuses it before any link
 * traffic when a gun or the whole image is too large. An accepted image is written in one
 * configuration exchange.
 */
#include "devices/RecoilDownload.h"

#include "devices/ConfigExchange.h"
#include "profiles/EventImage.h"
#include "profiles/RecoilGuns.h"

namespace zorvek {

std::vector<uint8_t> CheckedRecoilImage(const std::string& dataFolder, RecoilWrite& outcome) {
    using profiles::RecoilGuns;
    std::vector<std::vector<profiles::MacroEventRecord>> guns =
        profiles::ReadRecoilGuns(dataFolder);
    for (size_t gun = 0; gun < guns.size(); ++gun) {
        if (guns[gun].size() > static_cast<size_t>(RecoilGuns::kMaxEvents)) {
            outcome.refused = true;
            // Checking goes on over every gun, so why names the last gun that is too long.
            outcome.why = "gun " + std::to_string(gun + 1) + " has more than " +
                          std::to_string(RecoilGuns::kBullets) + " bullets";
        }
    }
    std::vector<uint8_t> image;
    // The image is built only when no gun was refused.
    if (!outcome.refused && !profiles::BuildEventImage(guns, image)) {
        outcome.refused = true;
        outcome.why = "the recoil tables are larger than the mouse takes";
    }
    if (outcome.refused) {
        outcome.result = link::kResultNotWritten;
        // A refused image comes back empty.
        image.clear();
    }
    return image;
}

int WriteRecoilImage(link::CDeviceLink& link, const std::vector<uint8_t>& image) {
    ConfigExchange exchange(link);
    exchange.Run([&](link::CDeviceLink& l) { return l.WriteShoot(image.data(), image.size()); });
    return exchange.Close(true);
}

RecoilWrite WriteRecoilImage(link::CDeviceLink& link, const std::string& dataFolder) {
    RecoilWrite outcome;
    std::vector<uint8_t> image = CheckedRecoilImage(dataFolder, outcome);
    // A refused outcome keeps kResultNotWritten, and no exchange is opened.
    if (!outcome.refused)
        outcome.result = WriteRecoilImage(link, image);
    return outcome;
}

} // namespace zorvek
