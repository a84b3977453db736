#pragma once

#include "ui/IControlPeer.h"
#include "ui/UiTypes.h"

#include <QPointer>

namespace DuiLib {

class CControlUI;
class CQtPictureWidget;

// The backend's side of a control painted by a picture widget (a key or
// light button of a device picture): no widget of its own; a change
// repaints the control's rectangle in the picture.
class CQtPartPeer : public IControlPeer {
public:
    CQtPartPeer(CControlUI& part, CQtPictureWidget* picture);
    ~CQtPartPeer() override;
    void Update(uint32_t changes) override;

    CQtPictureWidget* Picture() const { return m_picture; }

private:
    CControlUI& m_part;
    QPointer<CQtPictureWidget> m_picture;
    DuiRect m_painted; // where the part was when last repainted
};

} // namespace DuiLib
