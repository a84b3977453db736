#include "core/CKeyCapture.h"

#include "common/Log.h"
#include "ui/CControlUI.h"
#include "ui/CUiBackend.h"

namespace zorvek::core {

bool CKeyCapture::Begin(DuiLib::CControlUI& control) {
    End();
    m_control = &control;
    m_grabbed = DuiLib::CUiBackend::Get().GrabKeyboard(control);
    ZLOG_DEBUG("main", "key capture for %s: %s", control.GetName().c_str(),
               m_grabbed ? "keyboard grabbed" : "no grab (the desktop keeps its shortcuts)");
    return m_grabbed;
}

void CKeyCapture::EndFor(const DuiLib::CControlUI& control) {
    if (m_control == &control)
        End();
}

void CKeyCapture::End() {
    if (!m_control)
        return;
    if (m_grabbed)
        DuiLib::CUiBackend::Get().ReleaseKeyboard();
    m_control = nullptr;
    m_grabbed = false;
}

} // namespace zorvek::core
