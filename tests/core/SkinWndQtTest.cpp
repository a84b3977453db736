// The skin window on real Qt widgets: the pictures, colours, the default and
// an own picture reach the main window's background at once, are stored in
// main.ini and come back at the next start.
#include "QtWindowFixture.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "core/CSkinFrame.h"
#include "ui/CContainerUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CUiBackend.h"

#include <QImage>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace zorvek::core::test {
namespace {

using namespace DuiLib;
namespace fs = std::filesystem;

class SkinWndQtTest : public QtWindowFixture {
protected:
    void SetUp() override {
        QtWindowFixture::SetUp();
        DialogHooks hooks;
        hooks.openFile = [this](const std::string& filter) {
            m_filters.push_back(filter);
            return m_chosen;
        };
        hooks.showKey = [this](const std::string& key) { m_told.push_back(key); };
        m_wnd->SetSkinHooks(hooks);
    }

    // Opens the window with its title-bar button and runs script in it.
    void InSkinWindow(const std::function<void(CSkinFrame&)>& script) {
        bool ran = false;
        auto step = std::make_shared<std::function<void()>>();
        *step = [&, step] {
            CSkinFrame* wnd = CSkinFrame::GetOpen();
            if (!wnd || !wnd->IsInitialised() || !wnd->IsWindowVisible()) {
                CUiBackend::Loop().Post(*step);
                return;
            }
            ran = true;
            script(*wnd);
            if (CSkinFrame* open = CSkinFrame::GetOpen())
                open->Close(0);
        };
        CUiBackend::Loop().Post(*step);
        Click("skinbtn");
        *step = nullptr;
        EXPECT_TRUE(ran);
        EXPECT_EQ(CSkinFrame::GetOpen(), nullptr);
    }
    // Control index of row of page of "skin_tab".
    static CControlUI* Swatch(CSkinFrame& wnd, int page, int row, int index) {
        auto* tabs = dynamic_cast<CContainerUI*>(wnd.GetPaintManager().FindControl("skin_tab"));
        auto* rows = tabs ? dynamic_cast<CContainerUI*>(tabs->GetItemAt(page)) : nullptr;
        auto* line = rows ? dynamic_cast<CContainerUI*>(rows->GetItemAt(row)) : nullptr;
        return line ? line->GetItemAt(index) : nullptr;
    }
    static int Page(CSkinFrame& wnd) {
        auto* tabs = dynamic_cast<CTabLayoutUI*>(wnd.GetPaintManager().FindControl("skin_tab"));
        return tabs ? tabs->GetCurSel() : -1;
    }
    CControlUI* Root() const { return Find("root"); }
    std::string Ini() const {
        return json::readjsonFile(paths::Join(paths::UserDataDir(), kSkinFileName));
    }
    std::vector<std::string> OwnPictures() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(paths::UserDataDir()))
            if (entry.path().filename().string().starts_with("skin_own_"))
                names.push_back(entry.path().string());
        return names;
    }

    std::string m_chosen;
    std::vector<std::string> m_filters, m_told;
};

TEST_F(SkinWndQtTest, ChoicesShowAtOnceAreStoredAndComeBackAtTheNextStart) {
    const uint32_t base = Root()->GetBkColor();
    const std::string picture = m_home + "/holiday.png";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    const std::string notPng = m_home + "/notes.png";
    ASSERT_EQ(json::WriteFileAtomically(notPng, "not a picture"), 0);

    InSkinWindow([&](CSkinFrame& wnd) {
        EXPECT_EQ(Page(wnd), 0);
        // A colour: the background is that colour alone.
        Click("skin_color_btn", &wnd);
        EXPECT_EQ(Page(wnd), 1);
        CControlUI* colour = Swatch(wnd, 1, 0, 2);
        ASSERT_NE(colour, nullptr);
        ClickControl(colour);
        EXPECT_EQ(Root()->GetBkColor(), colour->GetBkColor());
        EXPECT_EQ(Root()->GetBkImage(), "");
        EXPECT_NE(Ini().find("FLAGS=2\nCOLOUR=FF0E3B45\n"), std::string::npos) << Ini();

        // A built-in picture, over the window's base colour.
        Click("skin_image_btn", &wnd);
        EXPECT_EQ(Page(wnd), 0);
        ClickControl(Swatch(wnd, 0, 1, 1));
        EXPECT_EQ(Root()->GetBkImage(), "common/skin/skin_5.png");
        EXPECT_EQ(Root()->GetBkColor(), base);
        EXPECT_NE(Ini().find("FLAGS=1\nIMAGE=common/skin/skin_5.png\n"), std::string::npos);

        // An own picture: a file that is no PNG is refused and changes
        // nothing; a PNG is copied into the data folder and shown from there.
        m_chosen = notPng;
        Click("skin_Custom", &wnd);
        EXPECT_EQ(m_told, std::vector<std::string>{"skin_picture_bad_text"});
        EXPECT_EQ(Root()->GetBkImage(), "common/skin/skin_5.png");
        m_chosen = picture;
        Click("skin_Custom", &wnd);
        ASSERT_EQ(OwnPictures().size(), 1u);
        EXPECT_EQ(Root()->GetBkImage(), OwnPictures()[0]);
        EXPECT_NE(Ini().find("FLAGS=3\nIMAGE=" + fs::path(OwnPictures()[0]).filename().string()),
                  std::string::npos);
        EXPECT_EQ(m_filters.size(), 2u);

        // The default takes the layout's picture back and drops the copy.
        Click("skin_reset", &wnd);
        EXPECT_EQ(Root()->GetBkImage(), kDefaultSkinImage);
        EXPECT_NE(Ini().find("FLAGS=0\nIMAGE=common/background.png\n"), std::string::npos);
        EXPECT_TRUE(OwnPictures().empty());

        // A cancelled dialog changes nothing.
        m_chosen.clear();
        Click("skin_Custom", &wnd);
        EXPECT_EQ(Root()->GetBkImage(), kDefaultSkinImage);
    });

    // The own picture again, then Escape closes the window.
    m_chosen = picture;
    InSkinWindow([&](CSkinFrame& wnd) {
        Click("skin_Custom", &wnd);
        QTest::keyClick(WindowWidget(wnd), Qt::Key_Escape);
        EXPECT_FALSE(wnd.IsWindow());
    });
    ASSERT_EQ(OwnPictures().size(), 1u);
    const std::string copy = OwnPictures()[0];
    fs::remove(picture); // the copy does not depend on the original

    // The next start shows the stored choice.
    delete m_wnd;
    m_wnd = new CMainWnd();
    m_wnd->SetQuitOnDestroy(false);
    ASSERT_TRUE(m_wnd->Create(nullptr, CMainWnd::kTitle, UI_WNDSTYLE_VISIBLE, 0));
    EXPECT_EQ(Root()->GetBkImage(), copy);
    EXPECT_EQ(m_wnd->Skin(), (SkinChoice{false, 0, copy}));
    EXPECT_EQ(m_told.size(), 1u);
}

} // namespace
} // namespace zorvek::core::test
