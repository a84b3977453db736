#pragma once

#include "devices/ControlOutcome.h"
#include "ui/UiTypes.h"

#include <string>

namespace DuiLib {
class CListUI;
} // namespace DuiLib

namespace zorvek {
class CVanterUSBDevice;
}

namespace zorvek::keyassign {

class CKeySetControlUI;

// Key assignment on a keyboard or mouse page: the key list
// ("device_setkeyinfo_list": every named key the device has, with what it
// does now), the marks of the picture's keys whose function differs from
// the default, and the key-setting panel ("KeySetControlItem") with its
// buttons. A click of a picture key or of a row of the list chooses the key
// (the device's SelectKey) and the panel shows it.
//
// The buttons: "key_butt_keysave" gives the key the panel's function and
// writes the key table (ApplyKey); "key_butt_prosave" stores it in the
// profile (StoreKey); "key_butt_keydefalut" and "key_butt_keycancel" show
// the default or the key's function now, writing nothing.
//
// Every control may be missing. User-interface thread only.
class KeyAssignPage {
public:
    explicit KeyAssignPage(CVanterUSBDevice& device) : m_device(device) {}

    // Finds the panel and the list on the device's page.
    void Bind();
    CKeySetControlUI* Panel() const { return m_panel; }
    DuiLib::CListUI* List() const { return m_list; }

    // The list, the marks and the panel show the working copy and the
    // macro names again.
    void Refresh();
    // The chosen key (the device's selected key) shows in the panel and the
    // list.
    void ShowKey(int key);

    // A notification of the panel's controls, the list, or the pointer over
    // a key of the picture: handled when it was one, with the result of the
    // device write it made.
    ControlOutcome HandleNotify(DuiLib::TNotifyUI& msg);

    // The texts composed from language keys, made again.
    void Retranslate();

private:
    ControlOutcome OnButton(const std::string& name);
    void FillList();
    void MarkKeys();
    int RowOf(int key) const;
    std::string KeyText(int key) const;
    std::string FunctionText(int key) const;

    CVanterUSBDevice& m_device;
    CKeySetControlUI* m_panel = nullptr;
    DuiLib::CListUI* m_list = nullptr;
};

} // namespace zorvek::keyassign
