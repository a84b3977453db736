#include "EmulatedHome.h"

#include "common/Paths.h"
#include "link/HidBackend.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace zorvek::core::test {

void StartEmulatedHome(const std::string& prefix, const std::vector<sim::SimAttachment>& plug,
                       sim::Simulator& sim, std::string& home) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
    paths::SetUserDataDir(home + "/data");
    paths::SetUserConfigDir(home + "/config");
    ASSERT_TRUE(sim.Start());
    for (sim::SimAttachment attachment : plug)
        ASSERT_TRUE(sim.Plug(attachment));
    link::SetHidBusAddress(sim.Address());
}

void StopEmulatedHome(sim::Simulator& sim, const std::string& home) {
    sim.Stop();
    link::SetHidBusAddress("");
    paths::SetUserDataDir("");
    paths::SetUserConfigDir("");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

} // namespace zorvek::core::test
