// The stored background: what main.ini may hold and what is made of it, and
// the own picture's copy.
#include "core/SkinFile.h"

#include "common/JsonFile.h"
#include "common/Paths.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace zorvek::core::test {
namespace {

namespace fs = std::filesystem;

class SkinFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the folder after the process id keeps test processes running at once apart, and
        // removing it first clears anything a previous run left behind.
        m_folder = fs::temp_directory_path() / ("zorvek-skin-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string Folder() const { return m_folder.string(); }
    std::string Ini() const { return json::readjsonFile(paths::Join(Folder(), kSkinFileName)); }
    void WriteIni(const std::string& text) {
        // WriteFileAtomically reports success as 0, so a write that fails stops the current test
        // at once rather than letting it read stale text.
        ASSERT_EQ(json::WriteFileAtomically(paths::Join(Folder(), kSkinFileName), text), 0);
    }
    // A PNG's first 24 bytes (signature and IHDR) with the given size.
    static std::string Png(uint32_t width, uint32_t height) {
        // The 16 fixed bytes are followed by width and height, each as four big-endian bytes, then
        // 17 zero bytes, 41 bytes in all; Png(1000, 640) puts 0,0,3,232 for the width and
        // 0,0,2,128 for the height.
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes += static_cast<char>((v >> shift) & 0xFF);
        return bytes + std::string(17, '\0');
    }

    fs::path m_folder;
};

TEST_F(SkinFile, StoredValuesNameOnlyBuiltInPicturesOrCopiesInTheDataFolder) {
    const std::string own = "skin_own_0123456789abcdef.png";
    ASSERT_EQ(json::WriteFileAtomically(paths::Join(Folder(), own), Png(4, 4)), 0);
    struct Case {
        const char* text;
        SkinRead read;
        SkinChoice choice;
    };
    const SkinChoice none = DefaultSkin();
    // Only built-in pictures under common/skin, colours in hex and own-picture names whose file
    // exists in the folder are stored; paths that climb, absolute paths, other pictures, non-hex
    // colours and unknown flags are kInvalid. The third case shows keys in another section
    // ignored, CRLF line ends and spaces around '=' accepted.
    const Case cases[] = {
        {"[SKINIMAGE]\nFLAGS=0\nIMAGE=common/background.png\n", SkinRead::kStored, none},
        {"[SKINIMAGE]\nFLAGS=1\nIMAGE=common/skin/skin_3.png\n",
         SkinRead::kStored,
         {false, 0, "common/skin/skin_3.png"}},
        {"[other]\nFLAGS=2\n[SKINIMAGE]\r\n FLAGS = 2\r\nCOLOUR=FF0E3B45\r\n",
         SkinRead::kStored,
         {true, 0xFF0E3B45u, ""}},
        {"[SKINIMAGE]\nFLAGS=3\nIMAGE=skin_own_0123456789abcdef.png\n",
         SkinRead::kStored,
         {false, 0, paths::Join(Folder(), own)}},
        {"", SkinRead::kMissing, none},
        {"[SKINIMAGE]\nFLAGS=1\nIMAGE=../../../../etc/passwd\n", SkinRead::kInvalid, none},
        {"[SKINIMAGE]\nFLAGS=1\nIMAGE=common/logo.png\n", SkinRead::kInvalid, none},
        {"[SKINIMAGE]\nFLAGS=3\nIMAGE=/etc/passwd\n", SkinRead::kInvalid, none},
        {"[SKINIMAGE]\nFLAGS=3\nIMAGE=skin_own_ffffffffffffffff.png\n", SkinRead::kInvalid, none},
        {"[SKINIMAGE]\nFLAGS=3\nIMAGE=../skin_own_0123456789abcdef.png\n", SkinRead::kInvalid,
         none},
        {"[SKINIMAGE]\nFLAGS=2\nCOLOUR=red\n", SkinRead::kInvalid, none},
        {"[SKINIMAGE]\nFLAGS=7\n", SkinRead::kInvalid, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteIni(c.text);
        // Starting from values no case expects shows that every outcome, missing and invalid
        // included, overwrites the whole choice and falls back to the default.
        SkinChoice choice{true, 1, "x"};
        EXPECT_EQ(ReadSkinChoice(Folder(), choice), c.read);
        EXPECT_EQ(choice, c.choice);
    }
}

// Each choice reads back as it was written; other sections stay; a choice
// naming a file outside the data folder is refused.
TEST_F(SkinFile, ChoicesReadBackAndOtherSectionsStay) {
    WriteIni("[window]\nx=1\n[SKINIMAGE]\nFLAGS=0\n");
    // The ini itself is a readable file, so this shows a file without the PNG header is refused as
    // kNotPng, not as unreadable.
    std::string copy;
    ASSERT_EQ(ImportOwnPicture(Folder(), paths::Join(Folder(), kSkinFileName), copy),
              PictureResult::kNotPng);
    const std::string source = paths::Join(Folder(), "picture.png");
    ASSERT_EQ(json::WriteFileAtomically(source, Png(1000, 640)), 0);
    ASSERT_EQ(ImportOwnPicture(Folder(), source, copy), PictureResult::kDone);
    // All four kinds of choice are written in turn; each write must keep the [window] section
    // ahead of the skin section.
    for (const SkinChoice& choice :
         {SkinChoice{true, 0xFF102030u, ""}, SkinChoice{false, 0, "common/skin/skin_1.png"},
          SkinChoice{false, 0, copy}, DefaultSkin()}) {
        SCOPED_TRACE(choice.image);
        ASSERT_TRUE(WriteSkinChoice(Folder(), choice));
        SkinChoice read;
        EXPECT_EQ(ReadSkinChoice(Folder(), read), SkinRead::kStored);
        EXPECT_EQ(read, choice);
        EXPECT_NE(Ini().find("[window]\nx=1\n"), std::string::npos) << Ini();
    }
    // The source lies inside the folder but is not an imported copy, so being in the folder is not
    // enough to be stored.
    EXPECT_FALSE(WriteSkinChoice(Folder(), {false, 0, source}));
    EXPECT_FALSE(WriteSkinChoice(Folder(), {false, 0, "/etc/passwd"}));
    EXPECT_FALSE(WriteSkinChoice(Folder(), {false, 0, "../../x.png"}));
}

TEST_F(SkinFile, OnlyPngPicturesWithinTheBoundsAreCopied) {
    struct Case {
        std::string bytes;
        PictureResult result;
    };
    // A side of kMaxPictureSide is accepted and one more is kTooLarge; a zero width or a header
    // cut to 20 bytes, before the height is complete, is kNotPng; padding past
    // json::kMaxJsonFileSize makes even a valid header kTooLarge.
    const Case cases[] = {
        {Png(1, 1), PictureResult::kDone},
        {Png(kMaxPictureSide, kMaxPictureSide), PictureResult::kDone},
        {Png(kMaxPictureSide + 1, 10), PictureResult::kTooLarge},
        {Png(0, 10), PictureResult::kNotPng},
        {Png(10, 10).substr(0, 20), PictureResult::kNotPng},
        {"GIF89a" + std::string(40, '\0'), PictureResult::kNotPng},
        {Png(10, 10) + std::string(json::kMaxJsonFileSize, '\0'), PictureResult::kTooLarge},
    };
    const std::string source = paths::Join(Folder(), "in.png");
    for (const Case& c : cases) {
        ASSERT_EQ(json::WriteFileAtomically(source, c.bytes), 0);
        std::string copy;
        EXPECT_EQ(ImportOwnPicture(Folder(), source, copy), c.result);
        // The copy path is filled only on kDone and stays empty on every refusal.
        EXPECT_EQ(copy.empty(), c.result != PictureResult::kDone);
        if (!copy.empty()) {
            // A copy goes directly into the given folder and keeps the source bytes unchanged.
            EXPECT_EQ(fs::path(copy).parent_path(), m_folder);
            EXPECT_EQ(json::readjsonFile(copy), c.bytes);
        }
    }
    std::string copy;
    EXPECT_EQ(ImportOwnPicture(Folder(), Folder() + "/missing.png", copy),
              PictureResult::kUnreadable);
    // Only the copy in use stays.
    ASSERT_EQ(json::WriteFileAtomically(source, Png(3, 3)), 0);
    ASSERT_EQ(ImportOwnPicture(Folder(), source, copy), PictureResult::kDone);
    // Earlier successful imports left other skin_own_ copies in the folder; only the one passed
    // here may survive.
    RemoveOwnPicturesExcept(Folder(), copy);
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(m_folder))
        pictures += entry.path().filename().string().starts_with("skin_own_");
    EXPECT_EQ(pictures, 1);
    EXPECT_TRUE(fs::exists(copy));
}

} // namespace
} // namespace zorvek::core::test
