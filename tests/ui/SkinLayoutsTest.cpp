/*
 * Loads every layout XML under the skin directory through the dialog builder and checks three
 * things: that each builds without warnings, that each picture its controls name is a file in the
 * skin, and that each language key its texts use is in every language file. Custom controls are
 * registered and res.xml is loaded before any layout is built. Images are checked per layout,
 * while keys are gathered across all layouts and checked once per language at the end.
 */
#include "UiTestSupport.h"
#include "common/Paths.h"
#include "ui/CButtonUI.h"
#include "ui/CContainerUI.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/COptionUI.h"
#include "ui/CResourceManager.h"
#include "ui/CustomControls.h"
#include "ui/TDrawInfo.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace DuiLib;
namespace fs = std::filesystem;

namespace {

// Every image string a control of the tree names.
void CollectImages(CControlUI* c, std::set<std::string>& out) {
    // Image strings can carry drawing attributes besides the file. Parse keeps only the file part,
    // so one file used with different attributes is checked once. An empty string means no image
    // and is skipped.
    auto add = [&out](const std::string& image) {
        if (!image.empty())
            out.insert(TDrawInfo::Parse(image).file);
    };
    add(c->GetBkImage());
    add(c->GetForeImage());
    // Pictures set under these attribute names are read back as raw attribute strings.
    for (const char* attr : {"lightimage", "keysetimage", "keyunsetimage", "handimage"})
        add(c->GetAttribute(attr));
    if (auto* b = dynamic_cast<CButtonUI*>(c)) {
        add(b->GetNormalImage());
        add(b->GetHotImage());
        add(b->GetPushedImage());
        add(b->GetDisabledImage());
    }
    if (auto* o = dynamic_cast<COptionUI*>(c))
        add(o->GetSelectedImage());
    if (auto* container = dynamic_cast<CContainerUI*>(c))
        for (int i = 0; i < container->GetCount(); ++i)
            CollectImages(container->GetItemAt(i), out);
}

// The tags the main window's builder callback creates (device objects and
// panels); here they stand in as plain containers so that their layouts load
// and their pictures are checked too. Any other unknown tag is an error.
struct ProgramTags : IDialogBuilderCallback {
    // Each listed tag gets a new empty horizontal layout, which the builder puts in the tree. Any
    // other tag gets nullptr, so the builder handles it as unknown.
    CControlUI* CreateControl(const CDuiString& tag) override {
        static const std::set<std::string> kTags = {
            "VanterMousePadDevice",  "VanterHS6533Device",   "VanterMouseDevice",
            "VanterKeyboardDevice",  "DeviceProfile",        "LightControl",
            "MagicControl",          "Voice6533Control",     "KeySetControl",
            "ShootControl",          "DeviceProfileUI",      "LightSetControlUI",
            "Voice6533SetControlUI", "MagicSetControlUI",    "KeySetControlUI",
            "MacroSetControlUI",     "ShootKeySetControlUI", "VirtualSetControlUI",
            "MacroControl",          "ShootControl"};
        return kTags.count(tag) ? new CHorizontalLayoutUI : nullptr;
    }
};

// Texts and tooltips written as language keys (letters, digits and '_' with
// at least one '_'), for controls that translate their text.
void CollectKeys(CControlUI* c, std::set<std::string>& out) {
    // A key needs at least one '_' and nothing but letters, digits and '_'. For example, btn_ok is
    // kept, while OK (no '_') and close btn_x (a space) are not.
    auto add = [&out](const std::string& text) {
        if (text.find('_') != std::string::npos &&
            text.find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
                std::string::npos)
            out.insert(text);
    };
    // Raw text counts only when the control translates it; the tooltip is checked regardless of
    // that flag.
    if (c->IsResourceText())
        add(c->GetRawText());
    add(c->GetRawToolTip());
    if (auto* container = dynamic_cast<CContainerUI*>(c))
        for (int i = 0; i < container->GetCount(); ++i)
            CollectKeys(container->GetItemAt(i), out);
}

} // namespace

TEST(SkinLayouts, EveryLayoutLoadsAndItsImagesAndLanguageKeysExist) {
    zorvek::RegisterCustomControls();
    fs::path skin = fs::path(zorvek::paths::ResourceDir()) / "skin";
    ASSERT_TRUE(fs::exists(skin / "res.xml"));
    CPaintManagerUI::SetResourcePath(skin.string());
    ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
    int layouts = 0;
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(skin)) {
        if (entry.path().extension() != ".xml" || entry.path().filename() == "res.xml")
            continue;
        ++layouts;
        CPaintManagerUI pm;
        CDialogBuilder builder;
        ProgramTags tags;
        std::unique_ptr<CControlUI> root(builder.Create(entry.path().string(), &tags, &pm));
        ASSERT_NE(root, nullptr) << entry.path() << ": " << builder.GetLastError();
        // The streamed message is only evaluated when the check fails, that is when the list is
        // non-empty, so front() has an element.
        EXPECT_TRUE(builder.GetWarnings().empty())
            << entry.path() << ": " << builder.GetWarnings().front();
        std::set<std::string> images;
        CollectImages(root.get(), images);
        CollectKeys(root.get(), keys);
        for (const std::string& image : images)
            EXPECT_TRUE(fs::exists(skin / image)) << entry.path().filename() << " names " << image;
    }
    // A lower count means the directory walk missed layouts.
    EXPECT_GE(layouts, 7);
    // Every key the layouts show is in every language file.
    for (const char* code : {"en", "ru", "zh_TW", "zh_CN"}) {
        auto& rm = CResourceManager::GetInstance();
        ASSERT_TRUE(rm.LoadLanguage(std::string("lang/") + code + ".json")) << code;
        // keys holds the keys of all layouts, so each language is checked against the same full
        // set.
        for (const std::string& key : keys)
            EXPECT_NE(rm.FindText(key), nullptr) << code << " lacks " << key;
    }
    // The resource manager is a singleton; its texts are emptied so the last language loaded here
    // does not stay behind.
    CResourceManager::GetInstance().SetTexts({});
    // These names are resolved through the loaded res.xml, and the files they map to must exist in
    // the skin.
    for (const char* name : {"XML_MAIN", "XML_MSG"})
        EXPECT_TRUE(fs::exists(skin / CResourceManager::GetInstance().GetXmlFile(name))) << name;
}
