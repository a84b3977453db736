#pragma once

#include "core/CSkinObserver.h"
#include "core/DialogHooks.h"
#include "ui/WindowImplBase.h"

namespace zorvek::core {

// The skin window ("skin.xml", a modal tool window over the main window):
// the background of the main window as a built-in picture, a colour, the
// default or the user's own PNG picture. Each choice is told to the skin
// observer's receivers at once and stored (main.ini of the data folder); an
// own picture is first copied into the data folder. User-interface thread.
class CSkinFrame : public DuiLib::WindowImplBase {
public:
    static constexpr const char* kLayout = "skin.xml";
    static constexpr const char* kFilter = "PNG(*.png)|*.png|(*.*)|*.*|";
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 400;

    // Opens the window modally over owner at scale (dots per inch); returns
    // once it closed. Does nothing while a skin window is open. hooks:
    // openFile for the own picture, showKey for what went wrong.
    static void Open(DuiLib::WindowImplBase* owner, CSkinObserver& observer, int scale,
                     DialogHooks hooks);
    // The open skin window, or null.
    static CSkinFrame* GetOpen();

    CSkinFrame(CSkinObserver& observer, DialogHooks hooks);
    ~CSkinFrame() override;

    DuiLib::CDuiString GetSkinFile() override { return kLayout; }
    DuiLib::CDuiString GetWindowClassName() const override { return "UISkinFrame"; }
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage() override { delete this; }
    bool IsInitialised() const { return m_initialised; }

    // The picture a "skin_image" button shows (its background image's file).
    static std::string ImageOf(const DuiLib::CControlUI& button);

private:
    void ShowPage(int page);
    // Tells the receivers and stores the choice, so that the next start
    // shows it again (a failed store is told; the choice then lasts until
    // the program ends).
    void Choose(const SkinChoice& choice);
    void ChooseOwnPicture();
    void Tell(const char* key);

    CSkinObserver& m_observer;
    DialogHooks m_hooks;
    bool m_initialised = false;
};

} // namespace zorvek::core
