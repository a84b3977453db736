// The emulated devices' memories kept in a file across runs: what a restart
// finds, and what becomes of a file that cannot be used.
#include "BusTestClient.h"
#include "common/JsonFile.h"
#include "sim/Simulator.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace zorvek::sim {
namespace {

using test::BusTestClient;
using Bytes = std::vector<uint8_t>;
using Opened = SimStateFile::Opened;

// Calls done every 10 ms until it returns true, and gives up once 10 seconds of steady-clock time
// have passed. It returns whether done became true, so a test can wait for background work, such
// as the state file being written, without a fixed sleep.
bool WaitUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class SimStateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the name must be a writable array and
        // the folder name is read back from it; each test gets its own folder, which TearDown
        // removes.
        char folderName[] = "/tmp/zorvek-sim-state-XXXXXX";
        ASSERT_NE(mkdtemp(folderName), nullptr);
        folder = folderName;
        // The state file lies in a subfolder of the temporary folder that the fixture itself never
        // creates.
        path = folder + "/ZORVEK Z8 PRO/demo-devices.json";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A write of the mouse's settings as the program sends it, on the wire.
    static void WriteMouseSettings(Simulator& sim, uint16_t offset, const Bytes& bytes) {
        // The write goes through the bus, just as a client's would, so it reaches the emulated
        // mouse's firmware memory by the same path as real traffic.
        BusTestClient mouse(sim.Address());
        ASSERT_EQ(mouse.Open("mouse"), 0);
        // The payload length goes into the request as a single byte, followed by the settings
        // offset and the bytes themselves.
        Bytes answer = mouse.Command(
            BusTestClient::Request(0x06, static_cast<uint8_t>(bytes.size()), offset, bytes));
        // The answer is a 64-byte packet, and the test reads its byte 7 as the status, where 0
        // means the write was accepted.
        ASSERT_EQ(answer.size(), 64u);
        EXPECT_EQ(answer[7], 0x00) << "status";
    }

    static Bytes Slice(const Bytes& bytes, size_t at, size_t count) {
        return at + count <= bytes.size() ? Bytes(bytes.begin() + at, bytes.begin() + at + count)
                                          : Bytes();
    }

    std::string folder;
    std::string path;
};

TEST_F(SimStateFileTest, ARestartKeepsWhatWasWritten) {
    const Bytes dpi = {0x12, 0x34, 0x56};
    {
        Simulator sim;
        sim.Plug(SimAttachment::Mouse);
        std::string message;
        // With no file at the path yet, the outcome must be Fresh with an empty message.
        EXPECT_EQ(sim.KeepMemoriesIn(path, message), Opened::Fresh);
        EXPECT_EQ(message, "");
        ASSERT_TRUE(sim.Start());
        // Writes the three bytes at offset 130 of the mouse's settings.
        WriteMouseSettings(sim, 130, dpi);
        // Written once the memories settle, without a stop: a crash keeps it.
        EXPECT_TRUE(WaitUntil([&] {
            Simulator reader;
            std::string ignored;
            return reader.KeepMemoriesIn(path, ignored) == Opened::Restored &&
                   Slice(reader.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Settings),
                         130, 3) == dpi;
        }));
        // A change just before the end is written as the emulator stops.
        sim.Firmware(SimDevice::Keyboard).SelectProfile(3, -1);
    }
    // sim's destructor has run by now, so this simulator sees only what was written to the file.
    Simulator again;
    std::string message;
    ASSERT_EQ(again.KeepMemoriesIn(path, message), Opened::Restored);
    EXPECT_EQ(message, "");
    Bytes mouse = again.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Settings);
    EXPECT_EQ(Slice(mouse, 130, 3), dpi);
    // Byte 0 of the keyboard's settings must be the 3 chosen by SelectProfile(3, -1) just before
    // sim was destroyed, which shows that the stop wrote the pending change.
    EXPECT_EQ(again.Firmware(SimDevice::Keyboard).Read(FirmwareMemory::Region::Settings)[0], 3);
    // A simulator never pointed at a file holds the default memories. The untouched pad settings
    // and the mouse's Info region must equal them, so a restore brings back only what was written.
    Simulator factory;
    EXPECT_EQ(again.Firmware(SimDevice::Pad).Read(FirmwareMemory::Region::Settings),
              factory.Firmware(SimDevice::Pad).Read(FirmwareMemory::Region::Settings));
    EXPECT_EQ(again.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Info),
              factory.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Info));
}

TEST_F(SimStateFileTest, ADamagedOrForeignFileIsKeptAsideAndTheDevicesStartFromTheFactory) {
    // A correct header prefix. Each devices value appended below completes a file whose wrapper is
    // right but whose devices part must be rejected.
    const std::string head = R"({"format": "zorvek-sim-state", "version": 1, "devices": )";
    // Whole-file failures: an empty file, cut-off JSON, an array at the top, another format name,
    // version 2, and devices given as an array.
    const char* files[] = {
        "",
        "{\"format\": \"zorvek-sim-state\", ",
        "[1, 2]",
        R"({"format": "another-program", "version": 1, "devices": {}})",
        R"({"format": "zorvek-sim-state", "version": 2, "devices": {}})",
        R"({"format": "zorvek-sim-state", "version": 1, "devices": []})",
    };
    std::vector<std::string> cases(std::begin(files), std::end(files));
    // Device-part failures: an unknown device, an unknown memory name, a settings value that is
    // refused, a non-hex value beside an empty mouse entry, and a device that is not an object.
    for (const char* devices : {R"({"trackball": {}})", R"({"mouse": {"eeprom": "00"}})",
                                R"({"mouse": {"settings": "00"}})",
                                R"({"pad": {"settings": "zz"}, "mouse": {}})", R"({"mouse": 7})"})
        cases.push_back(head + devices + "}");
    Simulator factory;
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Each case starts from an empty folder, so a .broken copy left by the previous case
        // cannot satisfy the checks.
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(json::MakeFolders(folder + "/ZORVEK Z8 PRO"));
        // 0 means the text was written.
        ASSERT_EQ(json::WriteFileAtomically(path, text), 0);
        {
            Simulator sim;
            std::string message;
            // Replaced means the file was moved aside and the defaults were used; the message must
            // say "not usable" and name the .broken path.
            EXPECT_EQ(sim.KeepMemoriesIn(path, message), Opened::Replaced);
            EXPECT_NE(message.find("not usable"), std::string::npos) << message;
            EXPECT_NE(message.find(path + ".broken"), std::string::npos) << message;
            // Every device must equal the factory defaults, so nothing from a partly valid file is
            // loaded, such as the empty mouse entry next to the bad pad.
            for (int d = 0; d < kSimDevices; ++d) {
                auto device = static_cast<SimDevice>(d);
                EXPECT_EQ(sim.Firmware(device).Read(FirmwareMemory::Region::Settings),
                          factory.Firmware(device).Read(FirmwareMemory::Region::Settings));
            }
            // A change made after the replacement, so that destroying sim writes a new file at
            // path.
            sim.Firmware(SimDevice::Pad).SelectProfile(2, -1);
        }
        // The refused text must be kept byte for byte under the .broken name.
        EXPECT_EQ(json::readjsonFile(path + ".broken"), text) << "kept as it was";
        Simulator again;
        std::string message;
        // The newly written file must be usable and must hold profile 2.
        EXPECT_EQ(again.KeepMemoriesIn(path, message), Opened::Restored) << message;
        EXPECT_EQ(again.Firmware(SimDevice::Pad).Read(FirmwareMemory::Region::Settings)[0], 2);
    }
}

TEST_F(SimStateFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // Making a directory at the state file's own path leaves something there that can be neither
    // read as the file nor replaced by one.
    ASSERT_TRUE(json::MakeFolders(path));
    {
        Simulator sim;
        std::string message;
        // Unusable, with the path named in the message.
        EXPECT_EQ(sim.KeepMemoriesIn(path, message), Opened::Unusable);
        EXPECT_NE(message.find(path), std::string::npos) << message;
        // A change that would normally be written when sim is destroyed.
        sim.Firmware(SimDevice::Pad).SelectProfile(2, -1);
    }
    struct stat st {};
    // After destruction, path must still be a directory and no .broken copy may exist: an unusable
    // path is left as it was found.
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_FALSE(std::filesystem::exists(path + ".broken"));
}

} // namespace
} // namespace zorvek::sim
