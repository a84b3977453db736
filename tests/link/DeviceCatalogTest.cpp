/*
 * Checks the static device catalog. The tests cover parsing vendor, product, interface and
 * collection numbers out of device paths, the shape of the catalog's tables, and claiming and
 * releasing interfaces in a live list. They also cover lookups of interfaces and device pages.
 * ClaimPassAndRelease runs claiming against a test backend through a CHidChannel, the same way
 * nodes are enumerated at run time.
 */
#include "link/DeviceCatalog.h"

#include "link/CHidChannel.h"
#include "tests/link/FdBackend.h"
#include "tests/link/TestDescriptors.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace zorvek::link {
namespace {

TEST(DeviceCatalog, ParsePathIds) {
    // Hex ids follow vid_ and pid_, with mi_ and col numbers after them, in either letter case and
    // in both path styles. A missing field reads 0, and "vid_&pid_zz", with no hex digits, yields
    // all zeros.
    struct Case {
        const char* path;
        PathIds ids;
    } cases[] = {
        {"/dev/hidraw3&vid_320f&pid_7074&mi_01&col04", {0x320F, 0x7074, 1, 4}},
        {"\\\\?\\HID#VID_320F&PID_7074&MI_01&Col04#7&abc", {0x320F, 0x7074, 1, 4}},
        {"vhid:headset&vid_0c76&pid_1630&mi_03", {0x0C76, 0x1630, 3, 0}},
        {"/dev/hidraw0", {0, 0, 0, 0}},
        {"x&COL03", {0, 0, 0, 3}},
        {"vid_&pid_zz", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PathIds ids = DeviceCatalog::ParsePathIds(c.path);
        EXPECT_EQ(ids.vendorId, c.ids.vendorId) << c.path;
        EXPECT_EQ(ids.productId, c.ids.productId) << c.path;
        EXPECT_EQ(ids.interfaceNumber, c.ids.interfaceNumber) << c.path;
        EXPECT_EQ(ids.collectionNumber, c.ids.collectionNumber) << c.path;
    }
}

TEST(DeviceCatalog, TablesHaveTheirShape) {
    auto table = DeviceCatalog::InterfaceTable();
    // Eleven interface rows. Partnered rows must name each other and share a role.
    ASSERT_EQ(table.size(), 11u);
    for (size_t row = 0; row < table.size(); ++row) {
        const InterfaceEntry& e = table[row];
        if (e.hasPartner) { // partners point at each other with the same role
            const InterfaceEntry& p = table[e.partnerRow];
            EXPECT_EQ(p.partnerRow, row);
            EXPECT_EQ(p.role, e.role);
        }
    }
    EXPECT_EQ(DeviceCatalog::DevicePageTable().size(), 4u);
    EXPECT_EQ(DeviceCatalog::DeviceLayoutTable().size(), 4u);
    EXPECT_EQ(DeviceCatalog::ModelTable().size(), 4u);
    EXPECT_STREQ(DeviceCatalog::DeviceLayoutTable()[0].pageLayout,
                 "XML\\DeviceXml\\mousedevice.xml");
    EXPECT_STREQ(DeviceCatalog::ModelTable()[1].displayName, "ZORVEK Z8 PRO");
}

TEST(DeviceCatalog, ClaimingFollowsTheLiveList) {
    LiveList live = DeviceCatalog::MakeLiveList();
    // Vendor 0x320F, product 0x7074, interface 1, collection 4: the row claimed below as row 4.
    PathIds mouseCommand{0x320F, 0x7074, 1, 4};
    EXPECT_TRUE(DeviceCatalog::IsWanted(mouseCommand, live));
    EXPECT_TRUE(DeviceCatalog::HasFreeEntry(live));

    // Wrong usage: not claimed.
    EXPECT_EQ(DeviceCatalog::ClaimInterface(mouseCommand, 0x000C, 0x01, "a", live), -1);
    InterfaceEntry candidate;
    // Claiming copies the row into candidate, marks live row 4 connected and stores the path.
    EXPECT_EQ(DeviceCatalog::ClaimInterface(mouseCommand, 0xFF1C, 0x92, "a", live, &candidate), 4);
    EXPECT_EQ(candidate.kind, kKindMouse);
    EXPECT_EQ(candidate.role, kRoleCommand);
    EXPECT_EQ(live[4].connected, 1);
    EXPECT_EQ(live[4].path, "a");
    // A second interface with the same ids is not wanted while it is connected.
    EXPECT_FALSE(DeviceCatalog::IsWanted(mouseCommand, live));
    EXPECT_EQ(DeviceCatalog::ClaimInterface(mouseCommand, 0xFF1C, 0x92, "b", live), -1);

    // Single collection: only the headset row.
    PathIds headset = DeviceCatalog::ParsePathIds("/dev/hidraw9&vid_0c76&pid_1630&mi_03");
    EXPECT_TRUE(DeviceCatalog::IsWanted(headset, live));
    EXPECT_EQ(DeviceCatalog::ClaimInterface(headset, 0x000C, 0x01, "h", live), 10);
    // The mouse ids with collection 0 match no wanted row.
    EXPECT_FALSE(DeviceCatalog::IsWanted({0x320F, 0x7074, 1, 0}, live));

    // Once every row is connected, no free entry remains.
    for (InterfaceEntry& e : live)
        e.connected = 1, e.path = "x";
    EXPECT_FALSE(DeviceCatalog::HasFreeEntry(live));
}

TEST(DeviceCatalog, Lookups) {
    // Row 6 is the receiver mouse's command interface; the same ids with the wired mouse kind
    // match nothing.
    EXPECT_EQ(DeviceCatalog::FindInterface(0x320F, 0x221D, kKindMouseReceiver, kRoleCommand), 6);
    EXPECT_EQ(DeviceCatalog::FindInterface(0x320F, 0x221D, kKindMouse, kRoleCommand), -1);
    // A receiver mouse finds its page through its partner row.
    const InterfaceEntry& partner = DeviceCatalog::InterfaceTable()[6];
    const InterfaceEntry& cable = DeviceCatalog::InterfaceTable()[partner.partnerRow];
    EXPECT_EQ(DeviceCatalog::FindDevicePage(cable.vendorId, cable.productId, kKindMouse, 0), 0);
    // A receiver keyboard with its own ids and kind 9 finds none.
    EXPECT_EQ(DeviceCatalog::FindDevicePage(0x320F, 0x5088, kKindKeyboardReceiver, 0), -1);
    EXPECT_EQ(DeviceCatalog::FindDevicePage(0x0C76, 0x1630, kKindHeadset, 0), 3);
}

TEST(DeviceCatalog, ClaimPassAndRelease) {
    auto backend = std::make_shared<test::FdBackend>();
    // Node m0 exposes the mouse ids on interface 1. The foreign node's ids are not in the catalog
    // and are ignored.
    backend->AddNode(test::MakeNode("m0", 0x320F, 0x7074, 1, test::kDeviceDescriptor));
    backend->AddNode(test::MakeNode("foreign", 0x1234, 0x5678, 0, test::kDeviceDescriptor));
    CHidChannel probe(backend);
    LiveList live = DeviceCatalog::MakeLiveList();
    std::vector<int> claimed;
    ASSERT_TRUE(DeviceCatalog::ClaimPass(probe, live, claimed));
    // Claimed rows come back in enumeration order; rows 5 and 4 are the col03 and col04
    // interfaces.
    EXPECT_EQ(claimed, (std::vector<int>{5, 4})); // col03 enumerates before col04
    // The live path is the node name followed by the ids part that ParsePathIds reads.
    EXPECT_EQ(live[4].path, "m0&vid_320f&pid_7074&mi_01&col04");
    // The probe channel is closed again after the pass.
    EXPECT_FALSE(probe.IsOpen());
    // A second pass claims nothing new.
    ASSERT_TRUE(DeviceCatalog::ClaimPass(probe, live, claimed));
    EXPECT_TRUE(claimed.empty());

    CHidChannel lister(backend);
    // While listing works, both interfaces are still present, so nothing is released.
    EXPECT_TRUE(DeviceCatalog::ReleaseVanished(lister, live).empty());
    backend->SetListingFails(true);
    // When listing fails, every claimed row counts as vanished: connected drops to 0 and the path
    // is cleared. ClaimPass itself then reports failure.
    EXPECT_EQ(DeviceCatalog::ReleaseVanished(lister, live), (std::vector<int>{4, 5}));
    EXPECT_EQ(live[4].connected, 0);
    EXPECT_TRUE(live[4].path.empty());
    EXPECT_FALSE(DeviceCatalog::ClaimPass(probe, live, claimed));

    // Permission missing: reported, not claimed.
    backend->SetListingFails(false);
    // Opening fails with EACCES. The pass still succeeds, but it claims nothing and reports two
    // entries in denied.
    backend->SetOpenError(EACCES);
    std::vector<std::string> denied;
    ASSERT_TRUE(DeviceCatalog::ClaimPass(probe, live, claimed, &denied));
    EXPECT_TRUE(claimed.empty());
    EXPECT_EQ(denied.size(), 2u);
}

} // namespace
} // namespace zorvek::link
