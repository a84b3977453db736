/*
 * Exercises the lighting reactions end to end and through their value entry points. A RoutedPage
 * builds a PanelPage and attaches a Router notifier, so driving a control raises a notification
 * that HandleLightingNotify applies to the page's RecordingDevice. The tests then compare the
 * device's call log with the fixed sequences below and read the stored record back through
 * RecordOf. The remaining tests call the free functions directly: same-mode synchronisation across
 * grouped device lists, the sync-kind table, game-light events with their restore, and per-light
 * colour toggling.
 */
#include "lighting/LightHandlers.h"

#include "LightingTestSupport.h"
#include "lighting/CSyncLightingThread.h"
#include "link/LinkResult.h"
#include "profiles/LightRecordWords.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CComboUI.h"
#include "ui/CEditUI.h"
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"
#include "ui/INotifyUI.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace zorvek;
using namespace zorvek::lighting;
using namespace DuiLib;
using lightingtest::PanelPage;
using lightingtest::RecordingDevice;

namespace {

// The full commit a stored light change produces: the state is set, the profile saved, the light
// info applied and the parameters written. Log() is compared with it element by element, so order
// matters.
const std::vector<std::string> kCommit = {"dev:SetLightState", "dev:SaveProfile",
                                          "dev:ApplyLightInfo", "dev:WriteParams(0,0)"};
// The commit without ApplyLightInfo, which the custom-group reaction produces.
const std::vector<std::string> kStoreAndWrite = {"dev:SetLightState", "dev:SaveProfile",
                                                 "dev:WriteParams(0,0)"};
// The audio commit stores and applies but has no WriteParams entry. The table test therefore
// expects no write result for these cases.
const std::vector<std::string> kAudioStore = {"dev:SetAudioLightState", "dev:SaveProfile",
                                              "dev:ApplyLightInfo"};

// Reads back the record the handlers left on the device. Every assertion on stored bytes goes
// through it.
profiles::LightRecord RecordOf(RecordingDevice& d) {
    return LightRecordOf(d);
}

// Routes the page's notifications to the lighting reaction, as the main
// window does for the current device.
struct Router : INotifyUI {
    // The device the reactions act on. While it is null, nothing counts as handled, as the last
    // test shows.
    CVanterUSBDevice* current = nullptr;
    LightingDevices devices;
    CSyncLightingThread sync;
    LightingHooks hooks;
    // Counts the notifications whose outcome converts to true. One control action is expected to
    // raise exactly one handled notification.
    int handled = 0;
    // It is overwritten by each notification, so it holds only the most recent write, or nullopt
    // when that notification wrote nothing.
    std::optional<int> written; // of the last notification
    void Notify(TNotifyUI& msg) override {
        ControlOutcome outcome = HandleLightingNotify(msg, current, devices, sync, hooks);
        handled += outcome ? 1 : 0;
        written = outcome.write;
    }
};

// The page member is declared before the router, so it is built first and its device exists when
// the router is pointed at it. Thirty-one visible mode entries are filled so that modes up to 30,
// such as 5 or 12 selected below, exist in the combo.
struct RoutedPage {
    explicit RoutedPage(int kind) : page(kind) {
        router.current = page.device;
        page.pm.AddNotifier(&router);
        page.panel->FillModeList(std::vector<std::string>(31, "light_mode_text"),
                                 std::vector<int>(31, 1), 4, 4);
    }
    // Raises a notification from a named control without changing that control. It is used where
    // the reaction reads the control's current state instead of a user action.
    void Send(const char* name, const char* type) {
        page.pm.SendNotify(page.panel->FindControl(name), type);
    }
    PanelPage page;
    Router router;
};

} // namespace

// Every control's reaction: what reaches the device, in order, whether the
// synchronised-lighting flag survives, and the write's result handed back
// (the device refuses it here).
TEST(LightHandlers, EachControlCommitsInOrderAndClearsTheSyncFlagUnlessExempt) {
    // act drives one control as a user would. calls is the exact log expected, and keepsSync says
    // whether the synchronised-lighting flag set beforehand must survive.
    struct Case {
        const char* what;
        std::function<void(RoutedPage&)> act;
        std::vector<std::string> calls;
        bool keepsSync;
    };
    const std::vector<Case> cases = {
        {"mode",
         [](RoutedPage& p) { p.page.Find<CComboUI>("light_combo_modeSelect")->SelectItem(5); },
         kCommit, false},
        {"custom group",
         [](RoutedPage& p) {
             p.page.Find<CComboUI>("light_combo_custommodeSelect")->SelectItem(2);
         },
         kStoreAndWrite, true},
        {"sub-mode",
         [](RoutedPage& p) { p.page.Find<CComboUI>("light_combo_ZZCCmodeSelect")->SelectItem(1); },
         kCommit, true},
        {"brightness",
         [](RoutedPage& p) { p.page.Find<CSliderUI>("deng_light_slider")->UserRelease(2); },
         kCommit, false},
        {"speed",
         [](RoutedPage& p) { p.page.Find<CSliderUI>("deng_speed_slider")->UserRelease(1); },
         kCommit, false},
        {"direction", [](RoutedPage& p) { p.page.Find<COptionUI>("deng_FXR_check")->Activate(); },
         kCommit, false},
        {"multicolour",
         [](RoutedPage& p) { p.page.Find<COptionUI>("deng_7color_check")->Activate(); }, kCommit,
         false},
        {"palette", [](RoutedPage& p) { p.Send("deng_Color_Pallet", "colorchanged"); }, kCommit,
         false},
        {"preset", [](RoutedPage& p) { p.page.Find<CControlUI>("color_option_3")->Activate(); },
         kCommit, true},
        {"edit", [](RoutedPage& p) { p.page.Find<CEditUI>("deng_edit_G")->UserInput("12"); },
         kCommit, false},
        {"audio mode",
         [](RoutedPage& p) { p.page.Find<CComboUI>("light_combo_audiomodeSelect")->SelectItem(2); },
         kAudioStore, false},
        {"audio side", [](RoutedPage& p) { p.Send("audio_FgColor_check", "selectchanged"); },
         kAudioStore, false},
        {"audio preset", [](RoutedPage& p) { p.Send("audiocolor_option_1", "click"); }, kAudioStore,
         false},
        {"audio edit", [](RoutedPage& p) { p.Send("deng_audioedit_B", "textchanged"); },
         kAudioStore, false},
    };
    // Each case gets a fresh keyboard page with the sync flag on and writes refused. This way the
    // handed-back result can be told apart from a default.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutedPage p(1);
        p.page.device->SetSyncLighting(true);
        p.page.device->writeResult = link::kResultRejected;
        c.act(p);
        EXPECT_EQ(p.router.handled, 1);
        EXPECT_EQ(p.page.device->Log(), c.calls);
        EXPECT_EQ(p.page.device->IsSyncLighting(), c.keepsSync);
        // Only kCommit and kStoreAndWrite end with WriteParams, so only those cases must hand back
        // the refused result; the audio cases must hand back nothing.
        bool writes = c.calls.back() == "dev:WriteParams(0,0)";
        EXPECT_EQ(p.router.written,
                  writes ? std::optional<int>(link::kResultRejected) : std::nullopt);
    }
}

// Several controls are driven in turn on one page, and each value must reach its own field without
// disturbing the others.
TEST(LightHandlers, ControlValuesLandInTheirBytes) {
    RoutedPage p(1);
    p.page.Find<CComboUI>("light_combo_modeSelect")->SelectItem(12);
    p.page.Find<CSliderUI>("deng_light_slider")->UserRelease(3);
    p.page.Find<CSliderUI>("deng_speed_slider")->UserRelease(1);
    p.page.Find<COptionUI>("deng_FXR_check")->Activate();
    p.page.Find<CComboUI>("light_combo_ZZCCmodeSelect")->SelectItem(2);
    p.page.Find<CComboUI>("light_combo_custommodeSelect")->SelectItem(3);
    profiles::LightRecord r = RecordOf(*p.page.device);
    EXPECT_EQ(r.selectItem, 12);
    EXPECT_EQ(r.light, 3);
    EXPECT_EQ(r.speed, 1);
    // Activating the right-hand direction option stores fx 0; the panel test shows the reverse,
    // with fx 0 selecting that option.
    EXPECT_EQ(r.fx, 0);
    EXPECT_EQ(r.zzccLedMode, 2);
    EXPECT_EQ(r.customGroup, 3);
    // Mode 12 has its own direction texts: the layout rules ran.
    EXPECT_EQ(p.page.panel->FindControl("deng_FXL_check")->GetRawText(),
              "light_set_down_to_up_text");
}

// The custom group and the sub-mode apply only to keyboards. On a mouse both refuse and touch
// nothing.
TEST(LightHandlers, KeyboardOnlyControlsDoNothingOnOtherKinds) {
    RecordingDevice mouse(2);
    EXPECT_FALSE(SetCustomGroup(mouse, 1));
    EXPECT_FALSE(SetSubMode(mouse, 1));
    EXPECT_TRUE(mouse.Log().empty());
}

// Typed components are clamped to 0..255, and the edit is rewritten with the stored value. For
// example, "300" stores and shows 255, and an empty text gives 0.
TEST(LightHandlers, ColourEditsClampAndRewriteTheEdit) {
    RoutedPage p(2);
    auto* edit = p.page.Find<CEditUI>("deng_edit_G");
    struct Case {
        const char* typed;
        uint8_t stored;
        const char* shown;
    };
    for (const Case& c : {Case{"300", 255, "255"}, Case{"", 0, "0"}, Case{"77", 77, "77"}}) {
        SCOPED_TRACE(c.typed);
        // The edit is reset first so that each typed value is a change from the previous text.
        edit->SetText("1");
        edit->UserInput(c.typed);
        EXPECT_EQ(RecordOf(*p.page.device).green, c.stored);
        EXPECT_EQ(edit->GetText(), c.shown);
        // Green is the second byte of the panel's colour, so 77 must appear as 77 << 8 under the
        // 0xFF00 mask.
        EXPECT_EQ(p.page.panel->GetColour() & 0xFF00u, uint32_t{c.stored} << 8);
    }
    // Without a panel the value still lands in the record.
    RecordingDevice bare(2);
    // Component index 0 is red here. "999" clamps to 255 and is still committed in full, even with
    // no panel to update.
    EXPECT_EQ(SetColourComponent(bare, 0, "999").value, 255);
    EXPECT_EQ(RecordOf(bare).red, 255);
    EXPECT_EQ(bare.Log(), kCommit);
}

// A single colour chosen on the palette or from a preset clears the multicolour flag. It also
// updates the edits and the preview button.
TEST(LightHandlers, ASingleColourTurnsMulticolourOff) {
    RoutedPage p(2);
    p.page.Find<COptionUI>("deng_7color_check")->Activate();
    ASSERT_EQ(RecordOf(*p.page.device).multiColor, 1);
    auto* palette = p.page.Find<CColorPaletteUI>("deng_Color_Pallet");
    palette->SetSelectColor(MakeArgb(0, 128, 255));
    p.Send("deng_Color_Pallet", "colorchanged");
    profiles::LightRecord r = RecordOf(*p.page.device);
    EXPECT_EQ(r.multiColor, 0);
    EXPECT_EQ(r.green, 128);
    EXPECT_EQ(r.blue, 255);
    EXPECT_FALSE(p.page.panel->GetMulticolour());
    EXPECT_EQ(p.page.panel->GetEditText(2), "255");
    EXPECT_EQ(p.page.Find<CControlUI>("deng_colordp_btn")->GetBkColor(), MakeArgb(0, 128, 255));

    // A preset button: its colour, shown in the palette too.
    p.page.Find<COptionUI>("deng_7color_check")->Activate();
    // Preset 0 carries opaque red, so red becomes 255 and the palette's selection is set to the
    // same colour.
    p.page.Find<CControlUI>("color_option_0")->Activate();
    EXPECT_EQ(RecordOf(*p.page.device).multiColor, 0);
    EXPECT_EQ(RecordOf(*p.page.device).red, 255);
    EXPECT_EQ(palette->GetSelectColor(), 0xFFFF0000u);
    EXPECT_FALSE(p.page.panel->GetMulticolour());
}

// Each accepted call commits in full. SetLightColour does too, so six calls give six kCommit
// sequences. The single colour also clears the multicolour flag turned on just before it.
TEST(LightHandlers, ValueEntryPointsWorkWithoutAPanel) {
    RecordingDevice d(2);
    EXPECT_TRUE(SetLightMode(d, 3));
    EXPECT_TRUE(SetBrightness(d, 4));
    EXPECT_TRUE(SetSpeed(d, 0));
    EXPECT_TRUE(SetDirection(d, 1));
    EXPECT_TRUE(SetMulticolour(d, true));
    SetLightColour(d, MakeArgb(1, 2, 3));
    profiles::LightRecord r = RecordOf(d);
    EXPECT_EQ(r.selectItem, 3);
    EXPECT_EQ(r.light, 4);
    EXPECT_EQ(r.fx, 1);
    EXPECT_EQ(r.multiColor, 0);
    EXPECT_EQ(r.blue, 3);
    EXPECT_EQ(d.Log().size(), 6 * kCommit.size());
    // Out of range: refused, nothing written.
    d.ClearLog();
    EXPECT_FALSE(SetLightMode(d, -1));
    EXPECT_FALSE(SetLightMode(d, 256));
    EXPECT_FALSE(SetBrightness(d, 5));
    EXPECT_FALSE(SetSpeed(d, -1));
    EXPECT_TRUE(d.Log().empty());
}

// colorType 1 selects the foreground side, as the panel test confirms. The audio record is packed
// into three words, as the panel expects it.
TEST(LightHandlers, AudioColoursGoIntoTheEditedSide) {
    RoutedPage p(1);
    profiles::AudioLightRecord a;
    a.audioMode = 0;
    a.fgRed = 10, a.fgGreen = 20, a.fgBlue = 30;
    a.multiColor = 1;
    a.colorType = 1;
    auto w = profiles::PackAudioRecord(a);
    p.page.panel->ShowAudioLightRecord(w[0], w[1], w[2]);

    // The palette colour into the foreground: multicolour off.
    p.page.Find<CColorPaletteUI>("deng_audioColor_Pallet")->SetSelectColor(MakeArgb(9, 8, 7));
    // The palette colour goes into the foreground because that side is being edited. Blue 7 then
    // shows in edit 2.
    p.Send("deng_audioColor_Pallet", "colorchanged");
    profiles::AudioLightRecord s = p.page.device->GetAudioLightState();
    EXPECT_EQ(s.fgRed, 9);
    EXPECT_EQ(s.multiColor, 0);
    EXPECT_EQ(p.page.panel->GetAudioEditText(2), "7");

    // Switching to the background shows the background colour; an edit goes there.
    p.page.Find<COptionUI>("audio_BkColor_check")->Selected(true, false);
    // Selecting the background side stores colorType 0, and the edits switch to the background
    // colour.
    p.Send("audio_BkColor_check", "selectchanged");
    EXPECT_EQ(p.page.device->GetAudioLightState().colorType, 0);
    EXPECT_EQ(p.page.panel->GetAudioEditText(0), "0");
    p.page.Find<CEditUI>("deng_audioedit_R")->SetText("400");
    // A killfocus commits the edit. "400" clamps to 255 in the background red, while the
    // foreground red stays 9.
    p.Send("deng_audioedit_R", "killfocus");
    s = p.page.device->GetAudioLightState();
    EXPECT_EQ(s.bkRed, 255);
    EXPECT_EQ(s.fgRed, 9);

    // Plain-data rules of the foreground.
    profiles::AudioLightRecord fg;
    fg.colorType = 1;
    fg.fgRed = 5;
    fg.multiColor = 1;
    PutAudioColour(fg, MakeArgb(5, 0, 0), false);
    EXPECT_EQ(fg.multiColor, 1); // unchanged colour keeps multicolour
    PutAudioColour(fg, MakeArgb(5, 0, 0), true);
    EXPECT_EQ(fg.multiColor, 0); // a preset always turns it off
}

// The pad's mode is pushed to every connected device in the four groups, keyboards first, then
// mice, pads and headsets. The unconnected "gone" is skipped and keeps its flag off. The return
// value 4 counts the devices reached.
TEST(LightHandlers, SameModeFromAPadReachesEveryConnectedDevice) {
    std::vector<std::string> log;
    RecordingDevice kb(1, "kb", &log), mouse(2, "mouse", &log), pad(3, "pad", &log),
        headset(7, "hs", &log), gone(2, "gone", &log);
    for (RecordingDevice* d : {&kb, &mouse, &pad, &headset})
        d->Connect();
    profiles::LightRecord src;
    src.selectItem = 3;
    src.light = 2, src.speed = 4, src.fx = 1, src.multiColor = 1;
    src.red = 11, src.green = 22, src.blue = 33;
    pad.SetRecord(src);
    LightingDevices devices{{&kb}, {&mouse, &gone}, {&pad}, {&headset}};
    CSyncLightingThread sync;
    // The first target that does not take its write is the one told.
    mouse.writeResult = link::kResultRejected;
    headset.writeResult = link::kResultFailed;
    LightWrite written;
    EXPECT_EQ(SynchroniseSameMode(pad, devices, sync, &written), 4);
    EXPECT_EQ(written, link::kResultRejected);

    // Pad mode 3 is index 1 in the pad's row {2,3,4,1,8}, so the sync kind is 1. The remaining
    // fields are the source's brightness, speed, direction, multicolour and colour.
    EXPECT_EQ(sync.GetState(), (SyncLightingState{1, 2, 4, 1, 1, 11, 22, 33}));
    struct Expect {
        RecordingDevice* device;
        int mode;
    };
    // Sync kind 1 maps back to mode 6 on a keyboard, per the row {26,6,23,4,28}, and to mode 3 on
    // mice, pads and headsets.
    for (Expect e : {Expect{&kb, 6}, Expect{&mouse, 3}, Expect{&pad, 3}, Expect{&headset, 3}}) {
        profiles::LightRecord r = RecordOf(*e.device);
        EXPECT_EQ(r.selectItem, e.mode);
        EXPECT_EQ(r.light, 2);
        EXPECT_EQ(r.speed, 4);
        EXPECT_EQ(r.blue, 33);
        EXPECT_TRUE(e.device->IsSyncLighting());
    }
    EXPECT_FALSE(gone.IsSyncLighting());
    // Keyboards first, then mice, pads, headsets; each committed in full.
    ASSERT_EQ(log.size(), 16u);
    EXPECT_EQ(log[0], "kb:SetLightState");
    EXPECT_EQ(log[3], "kb:WriteParams(0,0)");
    EXPECT_EQ(log[4], "mouse:SetLightState");
    EXPECT_EQ(log[8], "pad:SetLightState");
    EXPECT_EQ(log[15], "hs:WriteParams(0,0)");

    // A pad in mode 0 has no sync kind: nothing happens.
    log.clear();
    // Mode 0 is not in the pad's row, so SyncKindOf gives -1 and the synchronisation does nothing.
    src.selectItem = 0;
    pad.SetRecord(src);
    EXPECT_EQ(SynchroniseSameMode(pad, devices, sync), 0);
    EXPECT_TRUE(log.empty());
}

// The position within each row is the sync kind. SyncKindOf maps a mode to that position and
// ModeOfSyncKind maps back. A mode outside the row, a kind without a row (4) and position 5 all
// give -1.
TEST(LightHandlers, SyncKindTableReadsBothWays) {
    struct Row {
        int kind;
        int modes[5];
    };
    const Row rows[] = {
        {1, {26, 6, 23, 4, 28}}, {2, {2, 3, 4, 1, 10}}, {3, {2, 3, 4, 1, 8}}, {7, {2, 3, 4, 1, 8}}};
    for (const Row& row : rows)
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(SyncKindOf(row.kind, row.modes[k]), k);
            EXPECT_EQ(ModeOfSyncKind(row.kind, k), row.modes[k]);
        }
    EXPECT_EQ(SyncKindOf(1, 3), -1);
    EXPECT_EQ(SyncKindOf(4, 2), -1);
    EXPECT_EQ(ModeOfSyncKind(2, 5), -1);
}

// With 2, the pad's panel allows same-mode and the headset keeps its sync flag. With 1, the
// allowance is withdrawn and the flag is cleared on both the pad and the headset.
TEST(LightHandlers, SameModeAllowedFollowsTheVisibleTabs) {
    PanelPage a(3), b(7);
    ASSERT_NE(a.panel, nullptr);
    a.device->SetSyncLighting(true);
    b.device->SetSyncLighting(true);
    LightingDevices devices{{}, {}, {a.device}, {b.device}};
    ApplySameModeAllowed(devices, 2);
    EXPECT_TRUE(a.panel->IsSameModeAllowed());
    EXPECT_TRUE(b.device->IsSyncLighting());
    ApplySameModeAllowed(devices, 1);
    EXPECT_FALSE(b.panel->IsSameModeAllowed());
    EXPECT_FALSE(a.device->IsSyncLighting());
    EXPECT_FALSE(b.device->IsSyncLighting());
}

// A w of 0, 1 or 2 switches to mode l, clears the sync flag and commits. Only w 0 also saves the
// current mode as OldLedmode, and only if that mode is 1..20; otherwise it saves 1.
// RestoreAfterGame always commits the saved mode. For example, mode 25 with l 5 shows 5 and later
// restores 1.
TEST(LightHandlers, GameEventsKeepTheModeAndRestoreIt) {
    struct Case {
        int mode;    // before
        int oldMode; // OldLedmode before
        intptr_t w, l;
        bool changes;
        int shownMode;
        int keptMode; // OldLedmode after, and the mode after the restore
    };
    const Case cases[] = {
        {25, 0, 0, 5, true, 5, 1}, // a mode above 20 keeps 1
        {0, 9, 0, 5, true, 5, 1},  // mode 0 keeps 1
        {7, 0, 0, 5, true, 5, 7},    {20, 0, 0, 2, true, 2, 20},
        {7, 4, 1, 9, true, 9, 4},    {7, 4, 2, 9, true, 9, 4},   // OldLedmode unchanged
        {7, 4, 3, 9, false, 7, 4},   {7, 4, -1, 9, false, 7, 4}, // other kinds: no change
        {7, 4, 0, 256, false, 7, 4},                             // a mode beyond a byte is refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " w " + std::to_string(c.w) + " l " +
                     std::to_string(c.l));
        PanelPage page(1);
        page.panel->FillModeList(std::vector<std::string>(31, "light_mode_text"),
                                 std::vector<int>(31, 1), 4, 4);
        profiles::LightRecord r;
        r.selectItem = static_cast<uint8_t>(c.mode);
        r.oldLedMode = static_cast<uint8_t>(c.oldMode);
        page.device->SetRecord(r);
        page.device->SetSyncLighting(true);
        EXPECT_EQ(OnGameLightEvent(page.device, c.w, c.l), c.changes);
        EXPECT_EQ(RecordOf(*page.device).selectItem, c.shownMode);
        EXPECT_EQ(RecordOf(*page.device).oldLedMode, c.keptMode);
        // The sync flag survives exactly when the event changes nothing.
        EXPECT_EQ(page.device->IsSyncLighting(), !c.changes);
        EXPECT_EQ(page.device->Log(), c.changes ? kCommit : std::vector<std::string>{});
        if (c.changes) {
            EXPECT_EQ(page.panel->GetMode(), c.shownMode);
        }
        page.device->ClearLog();
        RestoreAfterGame(page.device);
        EXPECT_EQ(RecordOf(*page.device).selectItem, c.keptMode);
        EXPECT_EQ(page.panel->GetMode(), c.keptMode);
        EXPECT_EQ(page.device->Log(), kCommit);
    }
    // A null device is refused, and its restore is a no-op.
    EXPECT_FALSE(OnGameLightEvent(nullptr, 0, 1));
    RestoreAfterGame(nullptr);
}

// UseLightColours(9, 15) makes mode 9 the per-light colour mode with 15 lights. A light click in
// any other mode is handled but changes nothing.
TEST(LightHandlers, InTheLightColourModeAClickedLightTakesTheColourOrGoesDark) {
    RoutedPage p(2);
    RecordingDevice& d = *p.page.device;
    d.UseLightColours(9, 15);
    profiles::LightRecord r;
    r.selectItem = 3;
    r.red = 10, r.green = 20, r.blue = 30;
    d.SetRecord(r);
    CControlUI light;
    light.SetName("light_2");
    p.page.pm.SendNotify(&light, "click");
    EXPECT_EQ(p.router.handled, 1);
    EXPECT_TRUE(d.Log().empty()); // another effect: nothing changes

    r.selectItem = 9;
    d.SetRecord(r);
    d.SetSyncLighting(true);
    // In mode 9 the clicked light takes the record's colour, entry 2 of the list. It is saved and
    // applied but never written, and the sync flag is cleared.
    p.page.pm.SendNotify(&light, "click");
    // Stored and shown; the device keeps no such colours, so nothing is written.
    EXPECT_EQ(d.Log(), (std::vector<std::string>{"dev:SaveProfile", "dev:ApplyLightInfo"}));
    EXPECT_FALSE(d.IsSyncLighting());
    std::vector<profiles::LightListEntry> list = d.ProfileData()->GetLightList();
    ASSERT_EQ(list.size(), 15u);
    EXPECT_TRUE(list[2].present);
    EXPECT_EQ(list[2].green, 20);
    EXPECT_FALSE(list[3].present);
    // The same colour again takes it off; a light beyond the count is refused.
    EXPECT_TRUE(ToggleLightColour(d, 2));
    EXPECT_FALSE(d.ProfileData()->GetLightList()[2].present);
    EXPECT_FALSE(ToggleLightColour(d, 15));
    EXPECT_FALSE(ToggleLightColour(d, -1));
}

// Without a current device a slider release is not handled, and a click on a plain layout is not
// handled either. The music button is routed to the openMusicWindow hook.
TEST(LightHandlers, NotificationsWithoutADeviceOrForOtherControlsAreNotHandled) {
    RoutedPage p(2);
    p.router.current = nullptr;
    p.page.Find<CSliderUI>("deng_light_slider")->UserRelease(2);
    EXPECT_EQ(p.router.handled, 0);
    p.router.current = p.page.device;
    p.Send("deng_light_layout", "click");
    EXPECT_EQ(p.router.handled, 0);
    EXPECT_TRUE(p.page.device->Log().empty());
    int opened = 0;
    p.router.hooks.openMusicWindow = [&opened] { ++opened; };
    p.Send("music_setting_btn", "click");
    EXPECT_EQ(opened, 1);
}
