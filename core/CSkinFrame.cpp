/*
 * Runs the background-picking window. Open shows at most one window at a time through a file-level
 * pointer, then creates, scales and runs the modal tool dialog until it closes. Notify routes
 * clicks by control name: two buttons switch pages of the "skin_tab" layout, and the colour,
 * picture and reset buttons build a SkinChoice for Choose. The custom-picture button goes through
 * ChooseOwnPicture, which imports the file before choosing it. Choose tells the observer first and
 * only then writes the file, so a failed write still changes the background for this run.
 */
#include "core/CSkinFrame.h"

#include "common/Log.h"
#include "common/Paths.h"
#include "lighting/DialogScale.h"
#include "ui/CControlUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/TDrawInfo.h"

namespace zorvek::core {

using namespace DuiLib;

namespace {

constexpr const char* kLog = "skin";
constexpr const char* kTabs = "skin_tab";

// The window that is showing. It is set only after creation succeeds and cleared both when
// RunDialog returns and in the destructor, so Open's guard and GetOpen see it only while a window
// exists.
CSkinFrame* g_open = nullptr;

} // namespace

void CSkinFrame::Open(WindowImplBase* owner, CSkinObserver& observer, int scale,
                      DialogHooks hooks) {
    if (g_open) {
        ZLOG_DEBUG(kLog, "a skin window is open; request ignored");
        return;
    }
    auto* wnd = new CSkinFrame(observer, std::move(hooks));
    // A window that could not be created is deleted here. Once created, the window deletes itself
    // in OnFinalMessage.
    if (!lighting::CreateToolDialog(*wnd, owner, "  ", kWidth, kHeight)) {
        delete wnd;
        return;
    }
    g_open = wnd;
    lighting::ApplyDialogScale(wnd->m_pm, scale, kLog);
    lighting::RunDialog(*wnd, 1);
    // Cleared here as well as in the destructor, so the pointer is null whichever of the two
    // happens first.
    g_open = nullptr;
}

CSkinFrame* CSkinFrame::GetOpen() {
    return g_open;
}

CSkinFrame::CSkinFrame(CSkinObserver& observer, DialogHooks hooks)
    : m_observer(observer), m_hooks(std::move(hooks)) {}

CSkinFrame::~CSkinFrame() {
    // The check leaves the pointer alone when a window that was never registered is deleted, as
    // when creation fails in Open.
    if (g_open == this)
        g_open = nullptr;
}

std::string CSkinFrame::ImageOf(const CControlUI& button) {
    // A background image is stored as a draw-info string, so only its file part is taken and later
    // stored as the choice's image.
    return TDrawInfo::Parse(button.GetBkImage()).file;
}

void CSkinFrame::ShowPage(int page) {
    // If the layout has no "skin_tab" control, or it is not a tab layout, the cast yields null and
    // the page stays as it is.
    if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(kTabs)))
        tabs->SelectItem(page);
}

void CSkinFrame::Tell(const char* key) {
    // Without a showKey hook, the key only reaches the log, at warning level.
    if (m_hooks.showKey)
        m_hooks.showKey(key);
    else
        ZLOG_WARN(kLog, "%s", key);
}

void CSkinFrame::Choose(const SkinChoice& choice) {
    // Receivers are told before the write, so the new background shows even when storing fails.
    m_observer.Broadcast(choice);
    const std::string folder = paths::UserDataDir();
    if (!WriteSkinChoice(folder, choice)) {
        ZLOG_WARN(kLog, "%s/%s cannot be written", folder.c_str(), kSkinFileName);
        Tell("skin_store_failed_text");
        return;
    }
    // Earlier own pictures are no longer needed once the file names another.
    RemoveOwnPicturesExcept(folder, choice.isColour ? "" : choice.image);
}

void CSkinFrame::ChooseOwnPicture() {
    if (!m_hooks.openFile)
        return;
    const std::string source = m_hooks.openFile(kFilter);
    // An empty path means the dialog was cancelled. The skin window can also be gone when the
    // modal file dialog returns; in either case nothing is imported.
    if (source.empty() || !IsWindow())
        return;
    std::string copy;
    // On success, copy receives the imported picture's name, and the choice then names that copy
    // rather than source.
    const PictureResult result = ImportOwnPicture(paths::UserDataDir(), source, copy);
    if (result != PictureResult::kDone) {
        ZLOG_WARN(kLog, "%s %s", source.c_str(), PictureResultText(result));
        // kNotStored shows the store-failure text; every other failed result shows the bad-picture
        // text.
        Tell(result == PictureResult::kNotStored ? "skin_store_failed_text"
                                                 : "skin_picture_bad_text");
        return;
    }
    Choose(SkinChoice{false, 0, copy});
}

void CSkinFrame::Notify(TNotifyUI& msg) {
    // A notification without a sender gets an empty name, which matches none of the buttons below.
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    // Window start selects the picture page and marks the window initialised for IsInitialised; no
    // other notification sets the flag.
    if (msg.sType == notify::kWindowInit) {
        ShowPage(0);
        m_initialised = true;
        return;
    }
    if (msg.sType != notify::kClick)
        return;
    if (name == "closebtn")
        Close(0);
    else if (name == "skin_image_btn")
        ShowPage(0);
    else if (name == "skin_color_btn")
        ShowPage(1);
    else if (name == "skin_color")
        Choose(SkinChoice{true, msg.pSender->GetBkColor(), ""});
    else if (name == "skin_image")
        Choose(SkinChoice{false, 0, ImageOf(*msg.pSender)});
    else if (name == "skin_reset")
        Choose(DefaultSkin());
    else if (name == "skin_Custom")
        ChooseOwnPicture();
}

} // namespace zorvek::core
