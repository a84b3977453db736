#pragma once

#include "ui/CDeviceTabWorker.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/INotifyUI.h"

#include <array>
#include <functional>
#include <memory>

namespace DuiLib {
class COptionUI;
}

namespace zorvek {

class IDeviceTabTarget;

// One tab of the device strip: the option "device_select" (bound to the
// device's page), the check "synchro_device_select" and the name label
// "device_select_name". The images of "device_select" follow the device kind
// and whether the synchronisation check is ticked.
class CDeviceOptionUI : public DuiLib::CHorizontalLayoutUI, public DuiLib::INotifyUI {
public:
    static constexpr const char* kClassName = "DeviceOption";

    // The timers that drive the tab's device.
    static constexpr int kTimerRender = 1000;
    // Render periods while the device's picture is not on screen, and
    // while the whole window is hidden.
    static constexpr int kUnseenRenderMs = 100;
    static constexpr int kHiddenRenderMs = 500;
    // A picture on screen is checked at least this often, whatever its frame
    // interval: changes made on the page show within it.
    static constexpr int kSlowestSeenRenderMs = 50;
    static constexpr int kTimerConnect = 1001;
    static constexpr int kTimerSync = 1002;
    static constexpr int kTimerTask1003 = 1003;
    static constexpr int kTimerTask1004 = 1004;
    static constexpr int kTimerPower = 1005;
    static constexpr int kTimerReach = 1007;
    // Sent to the main window: wParam the tab index, lParam 1 reachable, 0 not.
    static constexpr uint32_t kMsgReachability = 0xD03;

    ~CDeviceOptionUI() override;
    DuiLib::CDuiString GetClass() const override { return kClassName; }
    void* GetInterface(const DuiLib::CDuiString& name) override;
    bool Activate() override;
    void DoInit() override;
    void SetManager(DuiLib::CPaintManagerUI* manager, DuiLib::CControlUI* parent,
                    bool init = true) override;
    void Notify(DuiLib::TNotifyUI& msg) override;

    // The device object shown by the tab (null for an empty tab). The device
    // objects are controls of the page; the owner casts back. A change waits
    // for a read of the old device that is under way.
    void SetDevice(DuiLib::CControlUI* device);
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

    // Timers armed on the tab. 1000..1007 drive the device (when it offers
    // IDeviceTabTarget); other ids raise the "timer" notification.
    virtual void OnTimer(int id);
    // Arms (or re-arms) one of the tab's timers; false without a window.
    bool ArmTimer(int id, int elapseMs);
    void StopTimer(int id);
    bool IsTimerArmed(int id) const;
    // The period a timer of 1000 to 1007 runs at, 0 when it is not armed.
    int TimerPeriod(int id) const;
    // Position of the tab among its parent's items (-1 without a parent).
    int GetTabIndex() const;
    // Runs work on the tab's worker (device I/O such as a switch of the
    // device's link), then `then` on the interface thread while the tab still
    // drives the same device. False, running nothing, while an earlier one
    // still waits or runs.
    bool WorkThen(std::function<void()> work, std::function<void(IDeviceTabTarget&)> then);
    // Drops the device reads not yet begun and waits for the one under way
    // (a device going away calls it before its members go).
    void WaitForDeviceWork();
    void DoEvent(DuiLib::TEventUI& event) override;

private:
    DuiLib::COptionUI* SelectOption();
    DuiLib::COptionUI* SyncOption();
    const DuiLib::COptionUI* SelectOption() const;
    const DuiLib::COptionUI* SyncOption() const;
    void ApplyImages();
    IDeviceTabTarget* Target() const;
    bool DriveDevice(int id);
    void OnConnectTimer(IDeviceTabTarget& device);
    void ReadAheadThen(IDeviceTabTarget& device, int job, void (IDeviceTabTarget::*ahead)(),
                       std::function<void(IDeviceTabTarget&)> then);
    void FinishConnect(IDeviceTabTarget& device);
    void OnRenderTimer(IDeviceTabTarget& device);
    static int RenderPeriod(const IDeviceTabTarget& device, bool shown, bool seen);
    void Connect(IDeviceTabTarget& device);
    void OnPowerTimer(IDeviceTabTarget& device);
    void OnReachTimer(IDeviceTabTarget& device);
    void ReportReachable(bool reachable);
    // Runs a device read on the tab's worker; done then gets its answer on
    // the interface thread, while the tab still drives the same device.
    bool ReadApart(int job, std::function<bool()> read, std::function<void(bool)> done);
    // Re-arms a repeating timer only when its period changes.
    void KeepPeriod(int id, int elapseMs);

    DuiLib::CControlUI* m_pDevice = nullptr;
    // The device as the tab drives it, found once (the render timer asks
    // for it up to a hundred times a second).
    IDeviceTabTarget* m_target = nullptr;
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
    // Period of each armed device timer (index id - 1000), 0 when stopped.
    std::array<int, 8> m_timerPeriods{};
    std::unique_ptr<CDeviceTabWorker> m_worker;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace zorvek
