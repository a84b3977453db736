// The files that name the catalog's devices to the system: the udev rule
// gives access to exactly the catalog's devices, and the AppStream metainfo
// offers the program for exactly them (one modalias per vendor and product).
#include "link/DeviceCatalog.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace zorvek::link {
namespace {

using Ids = std::set<std::pair<unsigned, unsigned>>;

std::string Read(const std::string& relative) {
    std::ifstream in(std::string(ZORVEK_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Ids CatalogIds() {
    Ids ids;
    for (const InterfaceEntry& row : DeviceCatalog::InterfaceTable())
        ids.insert({row.vendorId, row.productId});
    return ids;
}

// The ids of a line written exactly as format writes them (format takes the
// vendor and the product as two 4-digit hexadecimal numbers); false when the
// line is written any other way.
bool Parse(const std::string& line, const char* format, std::pair<unsigned, unsigned>& ids) {
    unsigned vendor = 0, product = 0;
    char scan[160];
    std::snprintf(scan, sizeof scan, "%s", format);
    // The scanning form of the format: %04x and %04X read as %4x.
    for (char* at = scan; (at = std::strstr(at, "%04")) != nullptr;)
        std::memmove(at + 1, at + 2, std::strlen(at + 2) + 1);
    if (std::sscanf(line.c_str(), scan, &vendor, &product) != 2)
        return false;
    char written[160];
    std::snprintf(written, sizeof written, format, vendor, product);
    ids = {vendor, product};
    return line == written;
}

TEST(CatalogFiles, TheUdevRuleOpensExactlyTheCatalogsDevices) {
    std::istringstream lines(Read("resources/udev/70-zorvek.rules"));
    Ids ids;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        // sysfs writes the ids in lower case: the rule must too.
        std::pair<unsigned, unsigned> rule;
        EXPECT_TRUE(Parse(line,
                          "KERNEL==\"hidraw*\", ATTRS{idVendor}==\"%04x\", "
                          "ATTRS{idProduct}==\"%04x\", TAG+=\"uaccess\"",
                          rule))
            << line;
        EXPECT_TRUE(ids.insert(rule).second) << "twice: " << line;
    }
    EXPECT_EQ(ids, CatalogIds());
}

TEST(CatalogFiles, TheMetainfoProvidesAModaliasForEveryCatalogDevice) {
    const std::string metainfo = Read("dist/io.zorvek.Z8Pro.metainfo.xml.in");
    const std::string open = "<modalias>", close = "</modalias>";
    Ids ids;
    for (size_t at = metainfo.find(open); at != std::string::npos;
         at = metainfo.find(open, at + 1)) {
        size_t begin = at + open.size();
        std::string modalias = metainfo.substr(begin, metainfo.find(close, begin) - begin);
        std::pair<unsigned, unsigned> provided;
        EXPECT_TRUE(Parse(modalias, "usb:v%04Xp%04Xd*", provided)) << modalias;
        EXPECT_TRUE(ids.insert(provided).second) << "twice: " << modalias;
    }
    EXPECT_EQ(ids, CatalogIds());
}

} // namespace
} // namespace zorvek::link
