// Loading the update component: libcurl and libcrypto are mapped only from
// the first use on, and a component that is missing or of another version
// is refused with the loader's words.
#include "update/NetModule.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace zorvek::update {
namespace {

// The libraries of the process whose file names contain one of words.
std::string Mapped(const std::vector<std::string>& words) {
    std::ifstream maps("/proc/self/maps");
    std::string line, found;
    while (std::getline(maps, line)) {
        const std::string file = line.substr(line.find_last_of(' ') + 1);
        for (const std::string& word : words)
            if (file.find(word) != std::string::npos && found.find(file) == std::string::npos)
                found += file + "\n";
    }
    return found;
}

const std::vector<std::string> kNetLibraries = {"libcurl", "libssl", "libcrypto.", "libgnutls"};

// This program links the update layer as the programs do: nothing of the
// network libraries is there until the component is asked for, and then it
// works (the digest of "abc").
TEST(NetModule, NetworkLibrariesAreMappedFromTheFirstUseOn) {
    EXPECT_EQ(Mapped(kNetLibraries), "");
    const ZorvekNetApi* api = NetApi();
    ASSERT_NE(api, nullptr) << NetModuleError();
    EXPECT_STREQ(NetModuleError(), "");
    EXPECT_NE(Mapped({"libcurl"}), "");
    EXPECT_NE(Mapped({"libcrypto."}), "");
    EXPECT_NE(Mapped({ZORVEK_NET_MODULE_FILE}), "");
    EXPECT_EQ(NetApi(), api); // once

    unsigned char digest[32] = {};
    ASSERT_EQ(api->sha256(reinterpret_cast<const unsigned char*>("abc"), 3, digest), 1);
    EXPECT_EQ(digest[0], 0xba);
    EXPECT_EQ(digest[31], 0xad);
}

TEST(NetModule, RefusesMissingForeignAndOtherVersionFiles) {
    const std::string notLibrary =
        std::filesystem::temp_directory_path() / ("not-a-library-" + std::to_string(getpid()));
    std::ofstream(notLibrary) << "text";
    struct Case {
        std::string path;
        std::string words;
    } cases[] = {
        {"/nonexistent/" ZORVEK_NET_MODULE_FILE, "cannot open shared object file"},
        {notLibrary, notLibrary},
        {ZORVEK_OTHER_VERSION_MODULE, "interface is version 999 (size " +
                                          std::to_string(sizeof(ZorvekNetApi)) +
                                          "), this program needs version 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const NetModuleLoad load = LoadNetModule(c.path);
        EXPECT_EQ(load.api, nullptr);
        EXPECT_NE(load.error.find(c.words), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.path), std::string::npos) << load.error;
    }
    std::filesystem::remove(notLibrary);
}

// The component lies at the same place relative to the program in the build
// tree as when installed; ZORVEK_NET_MODULE names another file.
TEST(NetModule, IsFoundBesideTheProgramOrWhereTheEnvironmentSays) {
    const std::string path = NetModulePath();
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_NE(path.find("/../lib"), std::string::npos) << path;
    setenv("ZORVEK_NET_MODULE", "/elsewhere/x.so", 1);
    EXPECT_EQ(NetModulePath(), "/elsewhere/x.so");
    unsetenv("ZORVEK_NET_MODULE");
}

} // namespace
} // namespace zorvek::update
