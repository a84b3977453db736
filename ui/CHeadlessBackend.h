#pragma once

#include "ui/CHeadlessEventLoop.h"
#include "ui/IUiBackend.h"

#include <deque>

namespace DuiLib {

// Backend without a windowing system: controls keep their state only,
// windows are bookkeeping, menus and file dialogs answer what a test queued
// (dismissed / cancelled when nothing is queued).
class CHeadlessBackend : public IUiBackend {
public:
    CHeadlessEventLoop& Loop() override { return m_loop; }
    std::unique_ptr<IControlPeer> CreateControlPeer(CControlUI&, WindowImplBase&) override {
        return nullptr;
    }
    std::unique_ptr<IWindowPeer> CreateWindowPeer(WindowImplBase&, WindowImplBase*) override {
        return nullptr;
    }
    int ShowPopupMenu(WindowImplBase* owner, DuiPoint at,
                      const std::vector<MenuItemInfo>& items) override;
    CDuiString OpenFileDialog(WindowImplBase*, const CDuiString&, const CDuiString&) override;
    CDuiString SaveFileDialog(WindowImplBase*, const CDuiString&, const CDuiString&,
                              const CDuiString&) override;
    DuiRect WorkArea() override { return m_workArea; }
    DuiSize ScreenSize() override { return m_screenSize; }
    DuiPoint CursorPos() override { return {m_workArea.Width() / 2, m_workArea.Height() / 2}; }
    std::unique_ptr<ITrayIcon> CreateTrayIcon(WindowImplBase&, uint32_t) override {
        return nullptr;
    }
    // A font file counts as loaded when it exists (nothing renders here).
    bool LoadPrivateFont(const CDuiString& path) override;
    // The grab is only noted (KeyboardGrab: the control, null without one).
    bool GrabKeyboard(CControlUI& control) override {
        m_keyboardGrab = &control;
        return true;
    }
    void ReleaseKeyboard() override { m_keyboardGrab = nullptr; }
    const CControlUI* KeyboardGrab() const { return m_keyboardGrab; }
    // The capture is only noted; tests hand its sink events
    // (CaptureSink: null without a capture).
    bool BeginInputCapture(WindowImplBase&, IInputCaptureSink& sink) override {
        m_keyboardGrab = nullptr;
        m_captureSink = &sink;
        return true;
    }
    void EndInputCapture() override { m_captureSink = nullptr; }
    IInputCaptureSink* CaptureSink() const { return m_captureSink; }
    // Window points stand for screen points here.
    bool ControlContains(CControlUI& control, DuiPoint screen) override;

    void QueueMenuChoice(const CDuiString& itemName) { m_menuChoices.push_back(itemName); }
    void QueueFileName(const CDuiString& path) { m_fileNames.push_back(path); }
    void SetWorkArea(const DuiRect& rc) { m_workArea = rc; }
    void SetScreenSize(const DuiSize& size) { m_screenSize = size; }
    const std::vector<MenuItemInfo>& LastMenu() const { return m_lastMenu; }

private:
    CHeadlessEventLoop m_loop;
    std::deque<CDuiString> m_menuChoices;
    std::deque<CDuiString> m_fileNames;
    std::vector<MenuItemInfo> m_lastMenu;
    DuiRect m_workArea{0, 0, 1366, 728};
    DuiSize m_screenSize{1366, 768};
    const CControlUI* m_keyboardGrab = nullptr;
    IInputCaptureSink* m_captureSink = nullptr;
};

} // namespace DuiLib
