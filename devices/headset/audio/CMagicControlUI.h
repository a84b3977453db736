#pragma once

#include "ui/CHorizontalLayoutUI.h"

#include <string>

namespace zorvek::headset::audio {

// The headset's voice changer panel ("MagicControlItem", layout tag
// "MagicControl", content "MagicSetControlUI"): the switch
// ("magic_enable_option") and the four voices ("magic_option_" + 1..4),
// which are enabled only while the switch is on. A view; every control may
// be missing. User-interface thread only.
class CMagicControlUI : public DuiLib::CHorizontalLayoutUI {
public:
    static constexpr const char* kXmlTag = "MagicControl";

    static void Register();
    DuiLib::CDuiString GetClass() const override { return "MagicControlUI"; }
    void* GetInterface(const DuiLib::CDuiString& name) override;

    void ShowSwitch(bool on);
    // Every voice deselected, then voice n selected when it is 1..4.
    void ShowVoice(int n);
    // Whether the voice changer works; text (a language key or empty) says
    // why it does not.
    void ShowAvailable(bool available, const std::string& text);

private:
    bool m_available = true;
};

} // namespace zorvek::headset::audio
