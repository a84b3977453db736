// The files that name the catalog's devices to the system: the udev rule
// gives access to exactly the catalog's devices, and the AppStream metainfo
// offers the program for exactly them (one modalias per vendor and product).
#include "link/DeviceCatalog.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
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

// Every (vendor, product) pair the pattern's two hexadecimal groups find.
Ids Found(const std::string& text, const std::string& pattern) {
    Ids ids;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        ids.insert({std::stoul((*it)[1], nullptr, 16), std::stoul((*it)[2], nullptr, 16)});
    return ids;
}

TEST(CatalogFiles, TheUdevRuleOpensExactlyTheCatalogsDevices) {
    std::string rules = Read("resources/udev/70-zorvek.rules");
    ASSERT_FALSE(rules.empty());
    // sysfs writes the ids in lower case: the rule must too.
    Ids ids = Found(rules, R"re(KERNEL=="hidraw\*", ATTRS\{idVendor\}=="([0-9a-f]{4})", )re"
                           R"re(ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess")re");
    EXPECT_EQ(ids, CatalogIds());
    std::istringstream lines(rules);
    int rulesCount = 0;
    for (std::string line; std::getline(lines, line);)
        rulesCount += !line.empty() && line[0] != '#';
    EXPECT_EQ(rulesCount, static_cast<int>(ids.size())) << "one rule per device, nothing else";
}

TEST(CatalogFiles, TheMetainfoProvidesAModaliasForEveryCatalogDevice) {
    std::string metainfo = Read("dist/io.zorvek.Z8Pro.metainfo.xml.in");
    ASSERT_FALSE(metainfo.empty());
    Ids ids = Found(metainfo, R"(<modalias>usb:v([0-9A-F]{4})p([0-9A-F]{4})d\*</modalias>)");
    EXPECT_EQ(ids, CatalogIds());
    size_t modaliases = 0;
    for (size_t at = metainfo.find("<modalias>"); at != std::string::npos;
         at = metainfo.find("<modalias>", at + 1))
        ++modaliases;
    EXPECT_EQ(modaliases, ids.size()) << "every modalias has the form above, once";
}

} // namespace
} // namespace zorvek::link
