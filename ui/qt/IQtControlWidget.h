#pragma once

#include <cstdint>

namespace DuiLib {

// What a control's widget offers its peer.
class IQtControlWidget {
public:
    virtual ~IQtControlWidget() = default;
    // Re-reads the control's state named by the change bits.
    virtual void Refresh(uint32_t changes) = 0;
    // The control is going away: the widget must not touch it any more.
    virtual void Detach() = 0;
};

} // namespace DuiLib
