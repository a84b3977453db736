/*
 * Routes key-checked commands to the capture owner, telling the already set target before starting
 * or stopping.
 */
#include "lighting/music/CAudioRecorImpl.h"

namespace zorvek::lighting {

int CAudioRecorImpl::Command(int key, int command, IMusicTarget* target) {
    if (key != kKey)
        return 0;
    IMusicTarget* current = m_manager.Target();
    switch (command) {
    case kSetTarget:
        m_manager.SetTarget(target);
        return 1;
    case kStart:
        // The notice goes to the target set earlier; the target argument counts only for
        // kSetTarget.
        if (current)
            current->OnMusicNotice(IMusicTarget::kNoticeStarting);
        return m_manager.StartCapture();
    case kStop:
        if (current)
            current->OnMusicNotice(IMusicTarget::kNoticeStopping);
        m_manager.StopCapture();
        return 1;
    default:
        return 0;
    }
}

} // namespace zorvek::lighting
