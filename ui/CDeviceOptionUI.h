#pragma once

#include "ui/CHorizontalLayoutUI.h"
#include "ui/INotifyUI.h"

namespace DuiLib {
class COptionUI;
}

namespace zorvek {

// One tab of the device strip: the option "device_select" (bound to the
// device's page), the check "synchro_device_select" and the name label
// "device_select_name". The images of "device_select" follow the device kind
// and whether the synchronisation check is ticked.
class CDeviceOptionUI : public DuiLib::CHorizontalLayoutUI, public DuiLib::INotifyUI {
public:
    static constexpr const char* kClassName = "DeviceOption";

    ~CDeviceOptionUI() override;
    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;
    bool Activate() override;
    void DoInit() override;
    void SetManager(DuiLib::CPaintManagerUI* manager, DuiLib::CControlUI* parent,
                    bool init = true) override;
    void Notify(DuiLib::TNotifyUI& msg) override;

    // The device object shown by the tab (null for an empty tab). The device
    // objects are controls of the page; the owner casts back.
    void SetDevice(DuiLib::CControlUI* device) { m_pDevice = device; }
    DuiLib::CControlUI* GetDevice() const { return m_pDevice; }
    void SetDeviceIndex(int index, const DuiLib::CDuiString& name);
    int GetDeviceIndex() const { return m_nDeviceIndex; }
    const DuiLib::CDuiString& GetDeviceName() const { return m_sDeviceName; }

    // Images and name key for a device kind and sub-type.
    void SetDeviceType(int kind, int subType);
    int GetDeviceKind() const { return m_nKind; }
    int GetDeviceSubType() const { return m_nSubType; }
    const DuiLib::CDuiString& GetNormalImage() const { return m_sNormalImage; }
    const DuiLib::CDuiString& GetSelectedImage() const { return m_sSelectedImage; }
    const DuiLib::CDuiString& GetSyncNormalImage() const { return m_sSyncNormalImage; }
    const DuiLib::CDuiString& GetSyncSelectedImage() const { return m_sSyncSelectedImage; }
    const DuiLib::CDuiString& GetNameKey() const { return m_sNameKey; }

    void ShowSync(bool on);
    void SetSync(bool on);
    bool IsSync() const;
    void Select(bool on);
    bool IsSelected() const;
    void BindTab(const DuiLib::CDuiString& layoutName, int index);
    int GetBindTabIndex() const;
    DuiLib::CDuiString GetBindTabName() const;
    void SetGroup(const DuiLib::CDuiString& group);

    void SetVisible(bool visible = true) override;
    int GetVisibleFlag() const { return m_nVisibleFlag; }

    // Timers armed on the tab (connect, render, power, ...). The default
    // raises the "timer" notification; the device side may override.
    virtual void OnTimer(int id);
    void DoEvent(DuiLib::TEventUI& event) override;

private:
    DuiLib::COptionUI* SelectOption();
    DuiLib::COptionUI* SyncOption();
    const DuiLib::COptionUI* SelectOption() const;
    const DuiLib::COptionUI* SyncOption() const;
    void ApplyImages();

    DuiLib::CControlUI* m_pDevice = nullptr;
    int m_nVisibleFlag = 1;
    int m_nDeviceIndex = -1;
    DuiLib::CDuiString m_sDeviceName;
    int m_nKind = 0;
    int m_nSubType = 0;
    DuiLib::CDuiString m_sNormalImage = "common/device_ico/unknow_device_normal.png";
    DuiLib::CDuiString m_sSelectedImage = "common/device_ico/unknow_device_selected.png";
    DuiLib::CDuiString m_sSyncNormalImage = "common/device_ico/unknow_device_synchro_normal.png";
    DuiLib::CDuiString m_sSyncSelectedImage =
        "common/device_ico/unknow_device_synchro_selected.png";
    DuiLib::CDuiString m_sNameKey = "unknow_device_name_text";
    DuiLib::CPaintManagerUI* m_pListening = nullptr;
};

} // namespace zorvek
