#pragma once

#include "ui/CListContainerElementUI.h"
#include "ui/INotifyUI.h"

namespace zorvek {

// List row with two texts and a delay edit, built from
// "XML/CustomControlXML/ComboEditElementItem.xml" when it is initialised.
// A selection change in the window or Enter in its "delay_edit" marks it changed.
class CComboEditContainerElementUI : public DuiLib::CListContainerElementUI,
                                     public DuiLib::INotifyUI {
public:
    static constexpr const char* kClassName = "ComboEditContainerElement";
    static constexpr const char* kLayout = "XML/CustomControlXML/ComboEditElementItem.xml";

    ~CComboEditContainerElementUI() override;
    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;
    void DoInit() override;
    void SetManager(DuiLib::CPaintManagerUI* manager, DuiLib::CControlUI* parent,
                    bool init = true) override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    void SetAttribute(const DuiLib::CDuiString& name, const DuiLib::CDuiString& value) override;

    DuiLib::CControlUI* GetText1() const { return m_pText1; }
    DuiLib::CControlUI* GetText2() const { return m_pText2; }
    DuiLib::CControlUI* GetDelayEdit() const { return m_pDelayEdit; }
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool on) { m_bChanged = on; }

private:
    DuiLib::CControlUI* m_pText1 = nullptr;
    DuiLib::CControlUI* m_pText2 = nullptr;
    DuiLib::CControlUI* m_pDelayEdit = nullptr;
    bool m_bChanged = false;
    DuiLib::CPaintManagerUI* m_pListening = nullptr;
};

} // namespace zorvek
