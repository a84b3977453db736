#pragma once

#include "ui/CProgressUI.h"

namespace DuiLib {

// Progress bar the user drags: "movevaluechanged" while dragging,
// "valuechanged" when released. SetValue from code raises nothing.
class CSliderUI : public CProgressUI {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    int GetChangeStep() const { return m_nStep; }
    void SetChangeStep(int step) {
        m_nStep = step > 0 ? step : 1;
        UpdatePeer(kPeerValue);
    }
    const CDuiString& GetThumbImage() const { return m_sThumbImage; }
    void SetThumbImage(const CDuiString& image) {
        m_sThumbImage = image;
        Invalidate();
    }
    DuiSize GetThumbSize() const { return m_szThumb; }

    // Input from the user (backend or test).
    void UserMove(int value);
    void UserRelease(int value);

    void SetAttribute(const CDuiString& name, const CDuiString& value) override;

private:
    int m_nStep = 1;
    CDuiString m_sThumbImage;
    DuiSize m_szThumb{10, 10};
};

} // namespace DuiLib
