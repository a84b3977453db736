// The settings window when the update component cannot be loaded: the
// check ends at once with the "server cannot be reached" status and one
// message that says why, in the interface's language. A program of its own:
// the component is loaded (or not) once per process.
#include "QtWindowFixture.h"
#include "SetWndRun.h"
#include "ui/CUpdateInfoListItemUI.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace zorvek::core::test {
namespace {

using namespace update;

class SetWndNoComponentQtTest : public QtWindowFixture {};

TEST_F(SetWndNoComponentQtTest, TheCheckSaysTheComponentCouldNotBeLoaded) {
    const std::string missing = m_home + "/libzorvek-net.so";
    ::setenv("ZORVEK_NET_MODULE", missing.c_str(), 1);
    UpdateConfig config;
    config.url = "https://127.0.0.1:9";
    config.downloadFolder = m_home + "/UpdateData";
    m_wnd->SetUpdateConfig(config);
    std::vector<std::string> told, toldKeys;
    CMainWnd::Hooks hooks;
    hooks.showMessage = [&](const std::string& text) { told.push_back(text); };
    hooks.tell = [&](const char* key) { toldKeys.push_back(key); };
    m_wnd->SetHooks(hooks);
    UseLanguage("ru");

    RunInSettings(*m_wnd, [&](CSetWnd& wnd) {
        ASSERT_TRUE(RunUntil([&] { return wnd.Status() == 2 && !told.empty(); }));
        ASSERT_EQ(wnd.RowCount(), 2); // the mouse and the application
        for (int i = 0; i < wnd.RowCount(); ++i) {
            EXPECT_EQ(wnd.Row(i)->GetState(), kRowCurrent);
            EXPECT_FALSE(wnd.Row(i)->IsChecked());
        }
    });
    ::unsetenv("ZORVEK_NET_MODULE");
    UseLanguage("en");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Не удалось загрузить компонент обновлений: " + missing +
                           ": cannot open shared object file: No such file or directory");
    EXPECT_TRUE(toldKeys.empty());
}

} // namespace
} // namespace zorvek::core::test
