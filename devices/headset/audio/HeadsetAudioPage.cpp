/*
 * Connects the headset's audio panels to HeadsetAudio. Bind finds the sound and voice-changer
 * panels once and disables the effects Linux lacks. The Show methods redraw the panels from the
 * held AudioState, and HandleNotify turns each control's notification into one HeadsetAudio
 * operation. After each operation, Noted redraws what is available and marks a failure in the
 * panel concerned. The touched controls are then redrawn from the state, so they show what the
 * operation left rather than what was clicked. Either panel may be null.
 */
#include "devices/headset/audio/HeadsetAudioPage.h"

#include "devices/ButtonNames.h"
#include "devices/headset/audio/AudioControls.h"
#include "devices/headset/audio/CMagicControlUI.h"
#include "devices/headset/audio/CVoice6533ControlUI.h"
#include "devices/headset/audio/HeadsetAudio.h"
#include "ui/CContainerUI.h"
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"

namespace zorvek::headset::audio {

using namespace DuiLib;
namespace names = controls;

namespace {

// Language keys of the panels' notes; kDuplicateName is not shown here but handed back in the
// outcome's message.
constexpr const char* kNoServer = "hs_audio_no_server_text";
constexpr const char* kNoDevice = "hs_audio_no_device_text";
constexpr const char* kNoEqualiser = "hs_eq_missing_text";
constexpr const char* kNoVoice = "hs_voice_missing_text";
constexpr const char* kFailed = "hs_audio_failed_text";
constexpr const char* kDuplicateName = "message_text_5";

} // namespace

void HeadsetAudioPage::Bind() {
    // dynamic_cast leaves the pointer null when the control is missing or of another type, which
    // is why every later use checks it.
    m_sound = dynamic_cast<CVoice6533ControlUI*>(m_root.FindControl(names::kVoicePanel));
    m_magic = dynamic_cast<CMagicControlUI*>(m_root.FindControl(names::kMagicPanel));
    // Surround and room effects have no counterpart here: always off.
    for (const char* name :
         {names::kSurroundOption, names::kRoomOption, names::kRoomSize, names::kNoiseOption}) {
        if (CControlUI* c = m_root.FindControl(name)) {
            // Only options carry a selection; every control found is disabled whatever its type.
            if (auto* option = dynamic_cast<COptionUI*>(c))
                option->Selected(false, false);
            c->SetEnabled(false);
        }
    }
}

// --------------------------------------------------------------- showing

void HeadsetAudioPage::ShowAvailable() {
    const AudioStatus status = m_audio.Status();
    const bool ready = status == AudioStatus::Ready;
    // Ready has no reason text; the panels then get "" or their own feature note.
    const char* why = status == AudioStatus::NoBackend  ? kNoServer
                      : status == AudioStatus::NoDevice ? kNoDevice
                                                        : "";
    if (m_sound) {
        const bool eq = ready && m_audio.EqualiserSupported();
        // The note names the first thing missing: the server or device, then the equaliser plugin.
        // So Ready without an equaliser still passes ready as true but shows kNoEqualiser.
        m_sound->ShowAvailable(ready, eq, !ready ? why : eq ? "" : kNoEqualiser);
    }
    if (m_magic) {
        const bool voice = ready && m_audio.VoiceSupported();
        // The voice panel has a single flag: available only when ready and the voice feature is
        // present.
        m_magic->ShowAvailable(voice, !ready ? why : voice ? "" : kNoVoice);
    }
}

void HeadsetAudioPage::ShowEqualiser() {
    if (!m_sound)
        return;
    const AudioState& s = m_audio.State();
    m_sound->ShowEqType(s.record.eqType);
    m_sound->ShowPresets(s.presets,
                         s.record.eqType == kPresetType ? s.record.customEqSelectIndex : -1);
    m_sound->ShowBands(s.bands);
}

void HeadsetAudioPage::ShowLevels() {
    const profiles::HeadsetSystemRecord& r = m_audio.State().record;
    if (!m_sound)
        return;
    m_sound->ShowMicrophone(r.micInSelect != 0, r.micInValue);
    m_sound->ShowMonitoring(r.micMonitorSelect != 0, r.micMonitorValue);
}

void HeadsetAudioPage::Show() {
    const AudioState& s = m_audio.State();
    if (m_magic) {
        m_magic->ShowVoice(s.record.magicType);
        m_magic->ShowSwitch(s.record.magicEnable != 0);
    }
    ShowLevels();
    ShowEqualiser();
    ShowAvailable();
}

void HeadsetAudioPage::Noted(int result, bool voicePanel) {
    ShowAvailable();
    // ShowAvailable has just reset the notes. A success, or a status other than Ready (whose note
    // already says why), leaves them as they are. Otherwise kFailed replaces the note of the panel
    // the operation belongs to; a failed SelectMagicVoice, for example, marks only the voice
    // panel.
    if (result == kAudioOk || m_audio.Status() != AudioStatus::Ready)
        return;
    if (voicePanel && m_magic)
        m_magic->ShowAvailable(m_audio.VoiceSupported(), kFailed);
    if (!voicePanel && m_sound)
        m_sound->ShowAvailable(true, m_audio.EqualiserSupported(), kFailed);
}

// ---------------------------------------------------------- notifications

ControlOutcome HeadsetAudioPage::HandleNotify(TNotifyUI& msg) {
    // A notification without a sender is not handled. The voice handler goes first, and the sound
    // handler only sees what it declined.
    if (!msg.pSender)
        return {};
    if (ControlOutcome outcome = HandleVoice(msg))
        return outcome;
    return HandleSound(msg);
}

ControlOutcome HeadsetAudioPage::HandleVoice(TNotifyUI& msg) {
    const std::string& control = msg.pSender->GetName();
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    if (!option || msg.sType != notify::kSelectChanged)
        return {};
    const AudioState& s = m_audio.State();
    if (control == names::kMagicEnable) {
        // s refers to the live state, so the switch is redrawn from the record the operation left.
        Noted(m_audio.SetMagicVoiceSwitch(option->IsSelected()), true);
        if (m_magic)
            m_magic->ShowSwitch(s.record.magicEnable != 0);
        return {true, std::nullopt};
    }
    ButtonName name;
    // The other options are the voice choices, named by prefix and number; the number goes to
    // SelectMagicVoice.
    if (!ParseButtonName(control, name) || name.prefix != names::kMagicOption)
        return {};
    // A selection change also fires for the option being deselected; only the selected one acts,
    // but both count as handled.
    if (option->IsSelected()) {
        Noted(m_audio.SelectMagicVoice(name.number), true);
        if (m_magic)
            m_magic->ShowVoice(s.record.magicType);
    }
    return {true, std::nullopt};
}

ControlOutcome HeadsetAudioPage::HandleSound(TNotifyUI& msg) {
    const std::string& type = msg.sType;
    const std::string& control = msg.pSender->GetName();
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    auto* slider = dynamic_cast<CSliderUI*>(msg.pSender);
    const bool select = type == notify::kSelectChanged && option;
    const bool value = type == notify::kValueChanged && slider;
    const AudioState& s = m_audio.State();
    const profiles::HeadsetSystemRecord& r = s.record;
    ControlOutcome outcome{true, std::nullopt};
    // The options and sliders show what the sound server has: a change it
    // did not take goes back.
    const bool mic = control == names::kMicOption || control == names::kMicSlider;
    const bool monitor = control == names::kMonitorOption || control == names::kMonitorSlider;
    if ((mic || monitor) && (select || value)) {
        // The slider is read only for value changes; an option change toggles the mute instead.
        const int v = value ? slider->GetValue() : 0;
        if (mic)
            Noted(select ? m_audio.ToggleMicInMute() : m_audio.SetMicInLevel(v), false);
        else
            Noted(select ? m_audio.ToggleMonitorMute() : m_audio.SetMonitorLevel(v), false);
        ShowLevels();
    } else if (control == names::kNameCombo && type == notify::kItemSelect) {
        // Without the panel k is -1, which SelectCustomEq ignores.
        const int k = m_sound ? m_sound->PresetSelection() : -1;
        Noted(m_audio.SelectCustomEq(k), false);
        if (m_sound)
            m_sound->ShowBands(s.bands);
    } else if ((control == names::kSave && type == notify::kClick) ||
               (control == names::kNameEdit && type == notify::kReturn)) {
        if (!m_sound)
            return outcome;
        // Save bypasses Noted: 0 becomes the duplicate-name message, 1 redraws the equaliser with
        // the new preset, and -1 shows nothing.
        const int saved = m_audio.SaveEqPreset(m_sound->NameText(), m_sound->ReadBands(),
                                               m_sound->PresetSelection());
        if (saved == 0)
            outcome.message = kDuplicateName;
        else if (saved == 1)
            ShowEqualiser();
    } else if (control == names::kDelete && type == notify::kClick) {
        if (m_sound && m_sound->PresetSelection() >= 0) {
            Noted(m_audio.DeleteEqPreset(m_sound->PresetSelection()), false);
            ShowEqualiser();
        }
    } else {
        ButtonName name;
        if (!ParseButtonName(control, name))
            return {};
        // What remains are numbered equaliser options and sliders; a name that does not parse, or
        // another prefix, is not handled.
        if (name.prefix == names::kEqOption && select) {
            if (option->IsSelected()) {
                Noted(m_audio.SelectEqType(name.number), false);
                ShowEqualiser();
            }
        } else if (name.prefix == names::kEqSlider && value) {
            // r is a reference into the state, so the old type must be taken before SetEqBand can
            // change it.
            const bool wasPreset = r.eqType == kPresetType;
            Noted(m_audio.SetEqBand(name.number, slider->GetValue()), false);
            // A built-in type moved becomes the custom type, no preset chosen.
            if (m_sound && !wasPreset && r.eqType == kPresetType) {
                m_sound->ShowEqType(kPresetType);
                m_sound->ShowPresetSelection(-1);
            }
        } else {
            return {};
        }
    }
    return outcome;
}

} // namespace zorvek::headset::audio
