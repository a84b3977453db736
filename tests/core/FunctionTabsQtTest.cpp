// The function tabs of a device page, clicked with real input on the Qt
// widgets of the main window: each click shows its function page.

#include "QtWindowFixture.h"
#include "ui/CTabLayoutUI.h"

namespace zorvek::core::test {
namespace {

using namespace DuiLib;

struct FunctionTabsQt : QtWindowFixture {
    int Selected(const char* tabs) {
        auto* layout = FindAs<CTabLayoutUI>(tabs);
        return layout ? layout->GetCurSel() : -1;
    }
};

TEST_F(FunctionTabsQt, EachTabOfTheMousePageShowsItsPage) {
    struct Case {
        const char* tab;
        int function; // "device_function_switch"
        int settings; // "mouse_device_seting_layout"
    } cases[] = {
        {"key_Op_tab", 1, -1},   {"macro_Op_tab", 2, -1}, {"system_Op_tab", 3, 1},
        {"cursor_Op_tab", 3, 0}, {"deng_Op_tab", 0, -1},
    };
    for (const Case& c : cases) {
        Click(c.tab);
        EXPECT_TRUE(RunUntil([&] { return Selected("device_function_switch") == c.function; }))
            << c.tab << " shows page " << Selected("device_function_switch");
        if (c.settings >= 0) {
            EXPECT_EQ(Selected("mouse_device_seting_layout"), c.settings) << c.tab;
        }
    }
}

} // namespace
} // namespace zorvek::core::test
