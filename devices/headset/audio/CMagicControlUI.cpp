/*
 * Registers the voice changer panel with the dialog builder under its tag and keeps its controls
 * in step with the back-end. Each method looks up its controls by name and skips any that are
 * missing. m_available is set by ShowAvailable and read by ShowSwitch. So while the feature is
 * unavailable, the voice layout stays disabled even with the switch shown as on.
 */
#include "devices/headset/audio/CMagicControlUI.h"

#include "devices/headset/audio/AudioControls.h"
#include "devices/headset/audio/AudioRules.h"
#include "devices/headset/audio/EnableTree.h"
#include "ui/CDialogBuilder.h"
#include "ui/CLabelUI.h"
#include "ui/COptionUI.h"

namespace zorvek::headset::audio {

using namespace DuiLib;
namespace names = controls;

namespace {

CControlUI* MakePanel() {
    return new CMagicControlUI;
}

} // namespace

void CMagicControlUI::Register() {
    // After registration, a layout element with the tag kXmlTag is built through MakePanel.
    CDialogBuilder::RegisterControl(kXmlTag, &MakePanel);
}

void* CMagicControlUI::GetInterface(const CDuiString& name) {
    if (name == kXmlTag)
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

void CMagicControlUI::ShowSwitch(bool on) {
    if (auto* option = dynamic_cast<COptionUI*>(FindControl(names::kMagicEnable)))
        option->Selected(on, false);
    // The voice layout is enabled only when the switch is on and the feature is available.
    EnableTree(FindControl(names::kMagicLayout), on && m_available);
}

void CMagicControlUI::ShowVoice(int n) {
    for (int i = 1; i <= kVoices; ++i) {
        // The option names run from kMagicOption + "1" to kMagicOption + "4". Each is selected
        // only if its number equals n, so any n outside 1..4 leaves all four deselected.
        auto* option =
            dynamic_cast<COptionUI*>(FindControl(names::kMagicOption + std::to_string(i)));
        if (option)
            option->Selected(i == n, false);
    }
}

void CMagicControlUI::ShowAvailable(bool available, const std::string& text) {
    m_available = available;
    auto* option = dynamic_cast<COptionUI*>(FindControl(names::kMagicEnable));
    if (option)
        option->SetEnabled(available);
    // Re-applies the switch's current state so the layout's enabling follows the new availability.
    // Without a switch control the layout is disabled.
    ShowSwitch(option && option->IsSelected());
    if (auto* status = dynamic_cast<CLabelUI*>(FindControl(names::kMagicStatus))) {
        status->SetText(text);
        // The label is hidden when there is no reason to show.
        status->SetVisible(!text.empty());
    }
}

} // namespace zorvek::headset::audio
