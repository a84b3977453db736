/*
 * Fills the gallery layout with sample values after the window is created, and echoes each
 * notification into a label. Only the default layout is filled; any other layout is shown exactly
 * as built. Controls are found by name and cast to their type, and any that is missing or of
 * another type is skipped, so a layout may leave out any of them. Notify counts selected keys,
 * closes the window, passes on system buttons, opens a message box and mirrors the slider into an
 * edit. OnFinalMessage ends the loop and deletes the object, so it must be allocated with new.
 */
#include "ui/qt/CGalleryWnd.h"

#include "ui/CComboEditContainerElementUI.h"
#include "ui/CComboUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CListTextElementUI.h"
#include "ui/CListUI.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/CMsgWnd.h"
#include "ui/CProgressUI.h"
#include "ui/CSelectPanelUI.h"
#include "ui/CUpdateInfoListItemUI.h"

#include <cstdio>

namespace zorvek {

using namespace DuiLib;

void CGalleryWnd::InitWindow() {
    // Other layouts are left untouched, as a preview.
    if (m_layout != "gallery.xml")
        return;
    FillDevices();
    FillKeys();
    FillLists();
}

void CGalleryWnd::FillDevices() {
    auto* strip = dynamic_cast<CContainerUI*>(m_pm.FindControl("device_select_layout"));
    if (!strip)
        return;
    struct Sample {
        int kind, subType;
        const char* name;
        bool sync;
    };
    const Sample samples[] = {{2, 0, "Z8 PRO Mouse", false},
                              {1, 0, "Z8 PRO Keyboard", true},
                              {3, 0, "Z8 PRO Pad", true},
                              {7, 0, "Z8 PRO Headset", false}};
    // n counts the option tabs filled, capped at the four samples. Other children do not use up a
    // sample: in a strip of [label, tab, tab], the two tabs get samples 0 and 1.
    int n = 0;
    for (int i = 0; i < strip->GetCount() && n < 4; ++i) {
        auto* tab = dynamic_cast<CDeviceOptionUI*>(strip->GetItemAt(i));
        if (!tab)
            continue;
        const Sample& s = samples[n];
        tab->SetDeviceType(s.kind, s.subType);
        tab->SetDeviceIndex(n, s.name);
        tab->SetGroup("gallery_devices");
        tab->ShowSync(true);
        tab->SetSync(s.sync);
        // Only the first tab filled starts selected.
        if (n == 0)
            tab->Select(true);
        ++n;
    }
    // A second pass over all children; power widgets do not count toward the four tabs.
    for (int i = 0; i < strip->GetCount(); ++i)
        if (auto* power = dynamic_cast<CMpDevicePowerUI*>(strip->GetItemAt(i))) {
            power->SetPowerKind(2, 0);
            const uint8_t report[6] = {72, 0, 0, 1, 0, 0};
            power->ShowPowerReport(report, sizeof report);
        }
}

void CGalleryWnd::FillKeys() {
    // Red, green and blue values, passed to MakeLightWord.
    const uint8_t colours[][3] = {{255, 40, 40},  {255, 160, 0}, {255, 240, 40}, {40, 230, 90},
                                  {34, 211, 238}, {60, 90, 255}, {200, 60, 255}};
    for (int i = 0; i < 7; ++i) {
        auto* led =
            dynamic_cast<CDeviceKeyButtonUI*>(m_pm.FindControl("light_" + std::to_string(i)));
        if (led)
            led->SetLightPaint(
                CDeviceKeyButtonUI::MakeLightWord(colours[i][0], colours[i][1], colours[i][2]), 255,
                true);
    }
    for (int i = 0; i < 6; ++i) {
        auto* key = dynamic_cast<CDeviceKeyButtonUI*>(m_pm.FindControl("key_" + std::to_string(i)));
        if (!key)
            continue;
        // (i * 2) % 7 gives keys 0 to 5 the colours 0, 2, 4, 6, 1 and 3; for example, key 4 gives
        // 8 % 7 = 1.
        const uint8_t* c = colours[(i * 2) % 7];
        // Key 3 alone gets false as the third argument.
        key->SetLightPaint(CDeviceKeyButtonUI::MakeLightWord(c[0], c[1], c[2]), 150, i != 3);
        // Passes 0 for keys 1 and 4 and 1 for the others; the unset mark gets 0 only for key 5.
        key->SetKeySetMarkHidden(i == 1 || i == 4 ? 0 : 1);
        key->SetKeyUnsetMarkHidden(i == 5 ? 0 : 1);
    }
}

void CGalleryWnd::FillLists() {
    const char* rows[][2] = {{"Profile 1", "Default"},
                             {"Esports", "1000 Hz"},
                             {"Office", "Quiet"},
                             {"FPS", "Low DPI"},
                             {"MOBA", "Macros"}};
    for (int i = 0; i < 5; ++i)
        if (auto* row =
                dynamic_cast<CListTextElementUI*>(m_pm.FindControl("g_row_" + std::to_string(i)))) {
            // Set before the texts are given, which are plain sample strings.
            row->SetResourceText(false);
            row->SetText(0, rows[i][0]);
            row->SetText(1, rows[i][1]);
        }
    if (auto* list = dynamic_cast<CListUI*>(m_pm.FindControl("g_list")))
        list->SelectItem(1, false, false);
    if (auto* combo = dynamic_cast<CComboUI*>(m_pm.FindControl("g_combo")))
        combo->SelectItem(0, false, false);
    // The state values are passed on as they are; only the row given 4 also gets a progress of 42.
    const int states[] = {1, 4, 7};
    for (int i = 0; i < 3; ++i)
        if (auto* row = dynamic_cast<CUpdateInfoListItemUI*>(
                m_pm.FindControl("g_update_" + std::to_string(i)))) {
            row->SetState(states[i]);
            if (states[i] == 4)
                row->SetProgress(42);
        }
    const char* macro[][3] = {
        {"Key down", "A", "35"}, {"Key up", "A", "60"}, {"Left click", "Mouse", "120"}};
    for (int i = 0; i < 3; ++i)
        if (auto* row = dynamic_cast<CComboEditContainerElementUI*>(
                m_pm.FindControl("g_macro_" + std::to_string(i)))) {
            // Each part of the row is checked, because a row may lack it.
            if (row->GetText1())
                row->GetText1()->SetText(macro[i][0]);
            if (row->GetText2())
                row->GetText2()->SetText(macro[i][1]);
            if (row->GetDelayEdit())
                row->GetDelayEdit()->SetText(macro[i][2]);
        }
}

void CGalleryWnd::ShowEvent(const TNotifyUI& msg) {
    if (CControlUI* label = m_pm.FindControl("g_last_event"))
        label->SetText(msg.sType + " · " + (msg.pSender ? msg.pSender->GetName() : ""));
}

void CGalleryWnd::Notify(TNotifyUI& msg) {
    // Timer and init notifications are skipped, so the label shows only the other events.
    if (msg.sType == notify::kTimer || msg.sType == notify::kWindowInit)
        return;
    ShowEvent(msg);
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : "";
    if (msg.sType == CSelectPanelUI::kSelectEnd) {
        auto* panel = dynamic_cast<CContainerUI*>(msg.pSender);
        int selected = 0;
        // Adds up GetKeySelected over the panel's key buttons; other children are skipped, and a
        // sender that is not a container gives 0.
        for (int i = 0; panel && i < panel->GetCount(); ++i)
            if (auto* key = dynamic_cast<CDeviceKeyButtonUI*>(panel->GetItemAt(i)))
                selected += key->GetKeySelected();
        char text[64];
        // snprintf truncates to the 64-byte buffer.
        std::snprintf(text, sizeof text, "%d keys selected", selected);
        if (CControlUI* label = m_pm.FindControl("g_select_state"))
            label->SetText(text);
    } else if (msg.sType == notify::kClick && name == "closebtn") {
        Close(0);
    } else if (msg.sType == notify::kClick && HandleSystemButton(name)) {
    } else if (msg.sType == notify::kClick && name == "g_msg_btn") {
        CMsgWnd::ShowMessage(this, "", "message_text_30", m_pm.GetDPI().GetDPI(), true, 1);
    } else if (msg.sType == notify::kValueChanged || msg.sType == notify::kMoveValueChanged) {
        // The edit shows the slider's value, or 0 when the sender is not a progress control.
        if (name == "g_slider")
            if (CControlUI* edit = m_pm.FindControl("g_edit"))
                edit->SetText(
                    std::to_string(dynamic_cast<CProgressUI*>(msg.pSender)
                                       ? dynamic_cast<CProgressUI*>(msg.pSender)->GetValue()
                                       : 0));
    }
}

void CGalleryWnd::OnFinalMessage() {
    // The quit is posted first; after the delete, nothing touches a member.
    CPaintManagerUI::PostQuitMessage(0);
    delete this;
}

} // namespace zorvek
