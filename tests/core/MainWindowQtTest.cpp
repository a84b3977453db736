// The main window as a desktop window, with real input on its Qt widgets:
// the tray brings it back however it went away, it cannot be made smaller
// than its layout, and the keyboard reaches every control.

#include "QtWindowFixture.h"
#include "core/MainMessages.h"
#include "ui/CContainerUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/qt/CQtControlPeer.h"
#include "ui/qt/CQtWindowPeer.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zorvek::core::test {
namespace {

using namespace DuiLib;

struct MainWindowQt : QtWindowFixture {
    QWidget* Top() {
        auto* peer = dynamic_cast<CQtWindowPeer*>(m_wnd->GetPeer());
        return peer ? peer->Widget() : nullptr;
    }
    // What a left click on the tray icon sends the window.
    void ClickTray() { m_wnd->PostMessage(msg::kTrayCallback, 0, WM_LBUTTONUP); }
    // The controls whose widgets the keyboard can reach now, in the
    // layout's order (the order a reader takes them in).
    void TabStops(CControlUI* control, std::vector<std::pair<std::string, QWidget*>>& out) {
        if (!control || !control->IsVisible())
            return;
        auto* peer = dynamic_cast<CQtControlPeer*>(control->GetPeer());
        QWidget* widget = peer ? peer->Widget() : nullptr;
        if (widget && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus))
            out.emplace_back(control->GetName(), widget);
        if (auto* container = dynamic_cast<CContainerUI*>(control))
            for (int i = 0; i < container->GetCount(); ++i)
                TabStops(container->GetItemAt(i), out);
    }
    bool ShownNormal() {
        QWidget* top = Top();
        return top && top->isVisible() && !top->isMinimized() && !top->isMaximized() &&
               m_wnd->IsWindowVisible();
    }
};

TEST_F(MainWindowQt, ATrayClickAlwaysBringsTheWindowBackNormalAndInFront) {
    ASSERT_TRUE(RunUntil([&] { return ShownNormal(); }));
    // Minimised with the title bar's button, the tray brings it back.
    Click("minbtn");
    ASSERT_TRUE(RunUntil([&] { return Top()->isMinimized(); }));
    ClickTray();
    EXPECT_TRUE(RunUntil([&] { return ShownNormal(); }));
    EXPECT_TRUE(RunUntil([&] { return QApplication::activeWindow() == Top(); }));
    // Shown, a click hides it into the tray and the next brings it back.
    ClickTray();
    EXPECT_TRUE(RunUntil([&] { return !Top()->isVisible() && !m_wnd->IsWindowVisible(); }));
    ClickTray();
    EXPECT_TRUE(RunUntil([&] { return ShownNormal(); }));
    // Minimised, hidden (another way into the tray), then back: normal.
    Click("minbtn");
    ASSERT_TRUE(RunUntil([&] { return Top()->isMinimized(); }));
    m_wnd->HideToTray();
    ClickTray();
    EXPECT_TRUE(RunUntil([&] { return ShownNormal(); }));
    // Maximised, the tray's click hides it; the next shows it normal.
    m_wnd->HandleSystemButton("maxbtn");
    ASSERT_TRUE(RunUntil([&] { return Top()->isMaximized(); }));
    ClickTray();
    ASSERT_TRUE(RunUntil([&] { return !Top()->isVisible(); }));
    ClickTray();
    EXPECT_TRUE(RunUntil([&] { return ShownNormal(); }));
}

// The layout is 1000 x 640 at 100 %: the window keeps at least that at its
// scale, unless the screen's work area is smaller.
TEST_F(MainWindowQt, TheWindowIsNeverSmallerThanItsLayoutAtItsScale) {
    const QSize area = Top()->screen()->availableSize();
    for (int dpi : {48, 72, 96, 144}) {
        SCOPED_TRACE(dpi);
        ShowAtScale(dpi);
        const QSize layout(1000 * dpi / 96, 640 * dpi / 96);
        const QSize minimum = layout.boundedTo(area);
        EXPECT_EQ(Top()->minimumSize(), minimum);
        // The user drags the window's corner inwards.
        Top()->resize(layout.width() / 2, layout.height() / 2);
        RunUntil([] { return false; }, 30);
        EXPECT_EQ(Top()->size(), minimum);
    }
}

// Tab goes through every control the keyboard can work, in reading order,
// and round again; the focused control shows it.
TEST_F(MainWindowQt, TabReachesEveryControlInReadingOrderAndTheFocusShows) {
    ShowAtScale(96);
    QWidget* top = Top();
    top->activateWindow();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == top; }));
    std::vector<std::pair<std::string, QWidget*>> stops;
    TabStops(m_wnd->GetPaintManager().GetRoot(), stops);
    std::vector<std::string> expected;
    for (const auto& stop : stops)
        expected.push_back(stop.first);
    // The controls of the window that Tab once passed over are among them.
    for (const char* name :
         {"device_select", "device_profile_combo", "device_profile_name_edit", "SelectPanel",
          "light_combo_modeSelect", "deng_light_slider", "deng_speed_slider", "deng_FXL_check",
          "deng_FXR_check", "deng_7color_check", "deng_Color_Pallet", "deng_edit_B"}) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), name), expected.end()) << name;
    }
    ASSERT_GT(stops.size(), 10u);
    std::map<QWidget*, std::string> names;
    for (const auto& stop : stops)
        names[stop.second] = stop.first;
    // From the last control, as a user's Tab comes round to the first.
    stops.back().second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(stops.back().second, Qt::Key_Tab);
    std::vector<std::string> reached;
    for (size_t i = 0; i <= stops.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << i;
        reached.push_back(names.count(focused) ? names[focused] : "?");
        const QImage withFocus = focused->grab().toImage();
        QTest::keyClick(focused, Qt::Key_Tab);
        EXPECT_NE(focused->grab().toImage(), withFocus) << reached.back() << " shows no focus";
    }
    // Round once, back at the start.
    std::vector<std::string> round = expected;
    round.push_back(expected.front());
    EXPECT_EQ(reached, round);
    // Shift+Tab goes back the same way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), stops.front().second);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), stops.back().second);
}

} // namespace
} // namespace zorvek::core::test
