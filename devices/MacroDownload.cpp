/*
 * Reads the information block in a plain exchange, then writes the built macro image in a separate
 * bracketed exchange. The read exchange closes before the write exchange opens.
 */
#include "devices/MacroDownload.h"

#include "profiles/EventImage.h"

namespace zorvek {

int WriteMacroImage(link::CDeviceLink& link, const MacroDownload& download, InfoBlock& info) {
    // A closed link counts as success only when no macros were asked for.
    if (!link.IsOpen())
        return download.macroNumbers.empty() ? 0 : -1;
    InfoBlock read{};
    {
        ConfigExchange exchange(link, ConfigExchange::Kind::Plain, download.receiver);
        if (!exchange.Run([&](link::CDeviceLink& l) { return l.ReadInfo(read.data()); }))
            return -1;
    }
    // info is replaced only after the read has succeeded.
    info = read;
    std::vector<uint8_t> image;
    int built = profiles::BuildMacroImage(download.dataFolder, download.macroNumbers,
                                          download.memoryOf(read), image);
    if (built != 0)
        return built;
    if (image.empty())
        return 0;
    ConfigExchange exchange(link, ConfigExchange::Kind::Bracketed, download.receiver);
    exchange.Run([&](link::CDeviceLink& l) { return l.WriteMacros(image.data(), image.size()); });
    // The result of the write step itself is not checked. Close reports the exchange's result.
    int result = exchange.Close(true);
    if (result == link::kResultOk)
        return 0;
    return download.reportLinkResult && result < 0 ? result : -1;
}

} // namespace zorvek
