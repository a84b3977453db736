#pragma once

#include "devices/ControlOutcome.h"
#include "ui/UiTypes.h"

#include <string>

namespace DuiLib {
class CContainerUI;
} // namespace DuiLib

namespace zorvek::headset::audio {

class CMagicControlUI;
class CVoice6533ControlUI;
class HeadsetAudio;

// The headset's audio page: finds the sound panel and the voice changer
// panel on the headset's page, shows the HeadsetAudio's state in them, and
// turns their notifications into its operations. What does not work is
// shown disabled with a short note why: everything without a sound server
// or without the headset's sound device, the equaliser or the voice changer
// without their plugins, and the surround page's effects, which Linux has
// no counterpart for. Every control may be missing. User-interface thread
// only.
class HeadsetAudioPage {
public:
    HeadsetAudioPage(DuiLib::CContainerUI& root, HeadsetAudio& audio)
        : m_root(root), m_audio(audio) {}

    void Bind();
    // The state and what works (the headset's RefreshPage).
    void Show();
    // A notification of one of the audio page's controls: handled when it
    // was one. A duplicate preset name asks for "message_text_5".
    ControlOutcome HandleNotify(DuiLib::TNotifyUI& msg);

private:
    void ShowAvailable();
    void ShowLevels();
    void ShowEqualiser();
    // After an operation: a failed one leaves a note in the panel.
    void Noted(int result, bool voicePanel);
    ControlOutcome HandleVoice(DuiLib::TNotifyUI& msg);
    ControlOutcome HandleSound(DuiLib::TNotifyUI& msg);

    DuiLib::CContainerUI& m_root;
    HeadsetAudio& m_audio;
    CVoice6533ControlUI* m_sound = nullptr;
    CMagicControlUI* m_magic = nullptr;
};

} // namespace zorvek::headset::audio
