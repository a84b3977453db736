#pragma once

#include "core/CMainWnd.h"
#include "sim/Simulator.h"
#include "ui/qt/CQtBackend.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace DuiLib {
class CControlUI;
class WindowImplBase;
} // namespace DuiLib

namespace zorvek::core::test {

// The main window on real Qt widgets (the offscreen platform), with the
// emulator's bus as the program's HID bus and a fresh data folder per test.
// Input goes to the widgets with QTest, as a user's clicks and keys would.
class QtWindowFixture : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    static constexpr int kWaitMs = 15000;

    void SetUp() override;
    void TearDown() override;

    // Runs the loop until done() holds (or the bound passes).
    static bool RunUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs);
    // The interface language ("en", "ru", "zh_TW", "zh_CN") for the windows
    // created after it.
    static void UseLanguage(const std::string& code);

    DuiLib::CControlUI* Find(const std::string& name) const;
    template <class T>
    T* FindAs(const std::string& name) const {
        return dynamic_cast<T*>(Find(name));
    }
    // The control's widget (of the main window, or of the window in), once
    // it is shown with a size; null otherwise.
    QWidget* Widget(const std::string& name, DuiLib::WindowImplBase* in = nullptr);
    // A left click in the middle of the control's widget (a control of the
    // main window, or of the window in).
    void Click(const std::string& name, DuiLib::WindowImplBase* in = nullptr);
    // A left click on a control found otherwise (one of several of a name).
    void ClickControl(DuiLib::CControlUI* control);
    // The window's own widget (keys for the whole window go there).
    static QWidget* WindowWidget(DuiLib::WindowImplBase& wnd);
    // Replaces the text of an edit by typing into it.
    void TypeInto(const std::string& edit, const char* text);
    // Chooses item index of a combo with the keyboard (Home, then Down).
    void ChooseItem(const std::string& combo, int index, DuiLib::WindowImplBase* in = nullptr);
    // The window at a scale (dots per inch), its client area 1000 x 640 at 96.
    void ShowAtScale(int dpi);

    // Set before SetUp: what is plugged when the window starts, and the name
    // of a control the test waits for before it begins.
    std::vector<sim::SimAttachment> m_plug{sim::SimAttachment::Mouse};
    std::string m_waitFor = "key_Op_tab";

    sim::Simulator m_sim;
    CMainWnd* m_wnd = nullptr;
    std::string m_home; // the test's data and settings folders live here

private:
    void ClickFound(const std::function<DuiLib::CControlUI*()>& find, const std::string& what);

    static inline std::unique_ptr<QApplication> s_app;
    static inline std::unique_ptr<DuiLib::CQtBackend> s_backend;
};

} // namespace zorvek::core::test
