#pragma once

#include "lighting/music/IPlaybackCaptureEvent.h"

#include <cstdint>
#include <span>

namespace zorvek::lighting {

// What receives the music of the capture (the main window's music
// lighting). User-interface thread.
class IMusicTarget {
public:
    // Notices sent before the capture stops (3) and before it starts (4).
    static constexpr int kNoticeStopping = 3;
    static constexpr int kNoticeStarting = 4;

    virtual ~IMusicTarget() = default;
    // One spectrum of 500 values (bin 0 is 0).
    virtual void OnMusicSpectrum(std::span<const int32_t> values) = 0;
    virtual void OnMusicNotice(int notice) = 0;
    virtual void OnCaptureStateChanged(CaptureState state) = 0;
};

} // namespace zorvek::lighting
