/*
 * Tests the dialog builder and the resource manager. The builder turns XML into control trees,
 * hands the program's own tags to a callback, bounds and cuts include loops, and reports bad input
 * through GetLastError and GetWarnings. The resource manager maps resource names through res.xml,
 * loads language JSON that re-translates controls already built, parses the language list, and
 * fills the default font table. SkinFolder points the shared resource path at a temporary folder
 * for one test and restores it afterwards. The resource manager is one shared instance, so the
 * language test empties its text table before it ends.
 */
#include "UiTestSupport.h"
#include "ui/CButtonUI.h"
#include "ui/CContainerUI.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/CLabelUI.h"
#include "ui/CResourceManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace DuiLib;
using uitest::TempDir;
using uitest::Tree;

namespace {

// The program's own tags: one control class and one tag that stands for a
// whole sub-layout, built with the same callback.
struct OwnTags : IDialogBuilderCallback {
    // Must be set before building, because the PanelUI branch passes this manager to the nested
    // builder.
    CPaintManagerUI* pm = nullptr;
    std::string subLayout;
    // Counts every VanterTestDevice, including those made while building the sub-layout.
    int created = 0;
    // Any other tag yields null, which leaves built-in tags such as Button and VerticalLayout to
    // the builder.
    CControlUI* CreateControl(const CDuiString& tag) override {
        if (tag == "VanterTestDevice") {
            ++created;
            return new CHorizontalLayoutUI;
        }
        if (tag == "PanelUI") {
            // A fresh builder with this same callback, so custom tags inside the sub-layout
            // (nested_dev) are resolved too.
            CDialogBuilder sub;
            return sub.Create(subLayout, this, pm);
        }
        return nullptr;
    }
};

// Members initialise in declaration order, so oldPath is read before the constructor body changes
// the path.
struct SkinFolder {
    TempDir dir;
    std::string oldPath = CPaintManagerUI::GetResourcePath();
    SkinFolder() { CPaintManagerUI::SetResourcePath(dir.path.string()); }
    // Restores the saved path so that later tests resolve files as before.
    ~SkinFolder() { CPaintManagerUI::SetResourcePath(oldPath); }
};

} // namespace

TEST(Builder, CustomTagsAndSubLayoutsWithBackslashPaths) {
    SkinFolder skin;
    skin.dir.Write("XML/CustomControlXML/Panel.xml", R"(<Window><VerticalLayout name="panel_root">
        <Button name="panel_btn" text="hello"/><VanterTestDevice name="nested_dev"/>
        </VerticalLayout></Window>)");
    OwnTags tags;
    // Written with backslashes while the file was written with forward slashes; the build must
    // still find it.
    tags.subLayout = "XML\\CustomControlXML\\Panel.xml";
    CPaintManagerUI pm;
    tags.pm = &pm;
    Tree t(R"(<Window size="300,200"><VerticalLayout name="root">
                <VanterTestDevice name="dev" height="40"/>
                <PanelUI name="panel" height="60"/>
              </VerticalLayout></Window>)",
           &tags);
    ASSERT_NE(t.root, nullptr) << t.builder.GetLastError();
    // One from the main layout ("dev") and one from inside Panel.xml ("nested_dev").
    EXPECT_EQ(tags.created, 2);
    EXPECT_EQ(t.pm.FindControl("dev")->GetClass(), "HorizontalLayout");
    // The sub-layout's root takes the attributes of the element that named it.
    CControlUI* panel = t.pm.FindControl("panel");
    ASSERT_NE(panel, nullptr);
    // The height of 60 comes from the PanelUI element, not from anything in Panel.xml.
    EXPECT_EQ(panel->GetFixedHeight(), 60);
    EXPECT_NE(t.pm.FindSubControlByName(panel, "panel_btn"), nullptr);
    EXPECT_NE(t.pm.FindControl("nested_dev"), nullptr);
    EXPECT_TRUE(t.builder.GetWarnings().empty());
}

// Counts a control plus all its descendants; any control that is not a container counts as 1.
int CountControls(CControlUI* control) {
    int count = 1;
    if (auto* container = dynamic_cast<CContainerUI*>(control))
        for (int i = 0; i < container->GetCount(); ++i)
            count += CountControls(container->GetItemAt(i));
    return count;
}

TEST(Builder, IncludesAreBoundedInNumber) {
    SkinFolder skin;
    // Four copies of itself at each of the eight include levels: 4^8.
    skin.dir.Write("fan.xml",
                   R"(<Window><VerticalLayout><Include source="fan.xml" count="4"/>
                      </VerticalLayout></Window>)");
    CPaintManagerUI pm;
    // Both the file entry point and the text entry point must enforce the same cap.
    for (bool fromText : {false, true}) {
        CDialogBuilder b;
        std::unique_ptr<CControlUI> root(
            fromText ? b.CreateFromText(R"(<VerticalLayout><Include source="fan.xml" count="4"/>
                                           </VerticalLayout>)",
                                        nullptr, &pm)
                     : b.Create("fan.xml", nullptr, &pm));
        ASSERT_NE(root, nullptr);
        // The +1 is the root; every other counted control comes from an include.
        EXPECT_LE(CountControls(root.get()), CDialogBuilder::kMaxIncludes + 1);
        // Reaching the cap is reported as a warning, not as an error.
        EXPECT_FALSE(b.GetWarnings().empty());
    }
}

// broken.xml is never closed, missing.xml is never written, and self.xml includes itself.
TEST(Builder, BadInputGivesErrorsNotCrashes) {
    SkinFolder skin;
    skin.dir.Write(
        "self.xml",
        R"(<Window><VerticalLayout><Include source="self.xml"/></VerticalLayout></Window>)");
    skin.dir.Write("broken.xml", "<Window><VerticalLayout>");
    CPaintManagerUI pm;
    struct Case {
        const char* file;
        bool builds;
    };
    for (const Case& c :
         {Case{"broken.xml", false}, Case{"missing.xml", false}, Case{"self.xml", true}}) {
        CDialogBuilder b;
        CControlUI* root = b.Create(c.file, nullptr, &pm);
        EXPECT_EQ(root != nullptr, c.builds) << c.file;
        if (!c.builds)
            EXPECT_FALSE(b.GetLastError().empty()) << c.file;
        else
            EXPECT_FALSE(b.GetWarnings().empty()); // the include loop was cut
        // The caller owns the returned root; deleting null is harmless for the failing cases.
        delete root;
    }
    CDialogBuilder b;
    EXPECT_EQ(b.CreateFromText("", nullptr, &pm), nullptr);
    // A Window with no child control also yields null.
    EXPECT_EQ(b.CreateFromText("<Window size=\"10,10\"/>", nullptr, &pm), nullptr);
    // Unknown tags are skipped with their subtree and reported.
    std::unique_ptr<CControlUI> root(b.CreateFromText(
        R"(<VerticalLayout><Mystery><Button name="lost"/></Mystery><Label name="kept"/>
           <Label name="bad" bkcolor="#zz" width="wide" pos="1,x"/></VerticalLayout>)",
        nullptr, &pm));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->FindControl("lost"), nullptr);
    EXPECT_NE(root->FindControl("kept"), nullptr);
    // Only the Mystery tag is reported; the malformed values on "bad" add no warning.
    EXPECT_EQ(b.GetWarnings().size(), 1u);
}

TEST(Builder, ResourceNamesResolveThroughResXml) {
    SkinFolder skin;
    skin.dir.Write("res.xml", R"(<Res><Item name="XML_TEST" value="sub\test.xml"/></Res>)");
    skin.dir.Write("sub/test.xml", R"(<Window><Label name="from_res"/></Window>)");
    auto& rm = CResourceManager::GetInstance();
    ASSERT_TRUE(rm.LoadResource("res.xml"));
    // The backslash from res.xml comes back as a forward slash.
    EXPECT_EQ(rm.GetXmlFile("XML_TEST"), "sub/test.xml");
    // A name with no entry in the map passes through unchanged.
    EXPECT_EQ(rm.GetXmlFile("other.xml"), "other.xml");
    CPaintManagerUI pm;
    CDialogBuilder b;
    // Create accepts a resource name and builds the file it maps to.
    std::unique_ptr<CControlUI> root(b.Create("XML_TEST", nullptr, &pm));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "from_res");
    EXPECT_FALSE(rm.LoadResource("missing_res.xml"));
    EXPECT_EQ(rm.GetXmlFile("XML_TEST"), "sub/test.xml"); // the old map stays
}

TEST(Language, KeysAreShownTranslatedAndSwitchingReloadsEveryText) {
    SkinFolder skin;
    skin.dir.Write("lang/en.json", R"({"greeting": "Hello", "title": "Settings"})");
    skin.dir.Write("lang/ru.json", R"({"greeting": "Привет"})");
    // A top-level array, not an object, so loading it fails below.
    skin.dir.Write("lang/bad.json", R"(["not", "an", "object"])");
    auto& rm = CResourceManager::GetInstance();
    ASSERT_TRUE(rm.LoadLanguage("lang/en.json"));
    Tree t(R"(<VerticalLayout><Label name="a" text="greeting" tooltip="title"/>
              <Label name="plain" text="100%"/><Edit name="e" text="greeting"/></VerticalLayout>)");
    auto* a = t.pm.FindControl("a");
    EXPECT_EQ(a->GetText(), "Hello");
    EXPECT_EQ(a->GetToolTip(), "Settings");
    // The raw text keeps the key, which is what a language switch translates again.
    EXPECT_EQ(a->GetRawText(), "greeting");
    EXPECT_EQ(t.pm.FindControl("plain")->GetText(), "100%");
    EXPECT_EQ(t.pm.FindControl("e")->GetText(), "greeting"); // user text is never translated
    // Switching languages updates controls that already exist, without rebuilding the tree.
    ASSERT_TRUE(rm.LoadLanguage("lang/ru.json"));
    EXPECT_EQ(a->GetText(), "Привет");
    EXPECT_EQ(a->GetToolTip(), "title"); // a key missing in the language shows as is
    EXPECT_FALSE(rm.LoadLanguage("lang/bad.json"));
    EXPECT_FALSE(rm.LoadLanguage("lang/none.json"));
    EXPECT_EQ(a->GetText(), "Привет"); // a failed load keeps the language
    // Turning resource text off for one control shows its raw key.
    a->SetResourceText(false);
    EXPECT_EQ(a->GetText(), "greeting");
    // Empties the shared text table so later tests see untranslated text.
    rm.SetTexts({});
}

// LoadLanguageList is static and takes a full path, so no resource folder is needed.
TEST(Language, LanguageListReadsEntriesAndToleratesJunk) {
    TempDir dir;
    std::string good = dir.Write("Language.config", R"({"Language": [
        {"Language_name": "ru", "Language_file": "lang/ru.json", "Language_ID": 0, "Language_text": "Русский"},
        {"Language_name": "en", "Language_file": "lang/en.json", "Language_ID": 1, "Language_text": "English"},
        "junk", {"Language_name": 5}]})");
    auto list = CResourceManager::LoadLanguageList(good);
    // The "junk" string is skipped; the object whose name is a number is kept, with an empty name.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].name, "en");
    EXPECT_EQ(list[1].file, "lang/en.json");
    EXPECT_EQ(list[1].id, 1);
    EXPECT_EQ(list[0].text, "Русский");
    EXPECT_EQ(list[2].name, "");
    // Unparsable JSON, and a "Language" member that is not an array, both give an empty list.
    EXPECT_TRUE(CResourceManager::LoadLanguageList(dir.Write("x", "{")).empty());
    EXPECT_TRUE(CResourceManager::LoadLanguageList(dir.Write("y", "{\"Language\": 3}")).empty());
}

// Language files are read like every data file: bounded, never blocking on
// something that is not a regular file, never throwing.
TEST(Language, FilesThatCannotBeReadFailCleanly) {
    SkinFolder skin;
    // 5000 nested arrays, to exercise the depth bound.
    std::string deep = std::string(5000, '[') + std::string(5000, ']');
    skin.dir.Write("lang/deep.json", deep);
    std::string list = skin.dir.Write("Language.config", R"({"Language": )" + deep + "}");
    // Opening a FIFO for reading with no writer blocks, so the loaders must refuse it by its file
    // type.
    ASSERT_EQ(mkfifo((skin.dir.path / "lang/fifo.json").c_str(), 0600), 0);
    auto& rm = CResourceManager::GetInstance();
    EXPECT_FALSE(rm.LoadLanguage("lang/deep.json"));
    EXPECT_FALSE(rm.LoadLanguage("lang/fifo.json"));
    EXPECT_TRUE(CResourceManager::LoadLanguageList(list).empty());
    EXPECT_TRUE(
        CResourceManager::LoadLanguageList((skin.dir.path / "lang/fifo.json").string()).empty());
    std::string object = skin.dir.Write("object.config", R"({"Language": {"a": {}, "b": {}}})");
    EXPECT_TRUE(CResourceManager::LoadLanguageList(object).empty()) << "a list must be an array";
}

TEST(Builder, FontSetHasTheProgramsIds) {
    // Sets the family for every id; the table below gives the expected size and style per id.
    CPaintManagerUI::LoadDefaultFontSet("Noto Sans");
    struct Case {
        int id, size;
        bool bold, underline;
    };
    for (const Case& c :
         {Case{0, 15, false, false}, Case{1, 14, false, true}, Case{3, 30, false, false},
          Case{11, 28, false, false}, Case{50, 10, true, false}, Case{51, 9, false, false}}) {
        const TFontInfo& f = CPaintManagerUI::GetFont(c.id);
        EXPECT_EQ(f.size, c.size) << c.id;
        EXPECT_EQ(f.bold, c.bold) << c.id;
        EXPECT_EQ(f.underline, c.underline) << c.id;
        EXPECT_EQ(f.family, "Noto Sans");
    }
    // Ids outside the table, negative or too large, still yield a font of size 14.
    EXPECT_EQ(CPaintManagerUI::GetFont(-1).size, 14);
    EXPECT_EQ(CPaintManagerUI::GetFont(99).size, 14);
}
