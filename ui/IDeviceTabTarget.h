#pragma once

namespace zorvek {

class CDeviceOptionUI;

// What a device tab asks of the device it drives with its timers. The device
// objects live above the toolkit, so the tab reaches them only through this
// interface (the device object implements it). Called on the user-interface
// thread, except TabIsReachable and TabQueryPower: the periodic reads run on
// the tab's worker thread (CDeviceTabWorker), one at a time, so that the
// interface never waits on a device; what they show goes through controls
// that hand it to the interface thread (CMpDevicePowerUI::ShowPowerReport,
// WindowImplBase::SendMessage). A device going away calls the tab's
// WaitForDeviceWork first.
class IDeviceTabTarget {
public:
    virtual ~IDeviceTabTarget() = default;

    // State the tab's timers depend on.
    virtual bool TabLinkOpen() const = 0;
    virtual bool TabReceiverMode() const = 0;
    virtual bool TabPowerCapable() const = 0;
    virtual bool TabPreviewVisible() const = 0;
    // True for a device the host feeds frame by frame from its rendering:
    // it needs the full render rate even while its picture is not on screen.
    virtual bool TabRendersUnseen() const { return false; }
    // How often the device's lighting produces a new picture, in ms; 0 when
    // it cannot say (the picture may change at any time).
    virtual int TabFrameIntervalMs() const { return 0; }
    // Whether the device's picture is on screen, told on every render tick:
    // frames nobody sees need not be drawn.
    virtual void TabSetPictureSeen(bool) {}

    // The device operations the timers run.
    virtual bool TabIsReachable() = 0;  // timers 1001 and 1007, on the worker
    virtual void TabConnect() = 0;      // timer 1001 once reachable
    virtual void TabRenderLights() = 0; // timer 1000
    virtual void TabRepaint() = 0;      // timer 1000, selected tab with a visible preview
    // Timer 1001: what connecting reads, on the worker, before TabConnect
    // (which takes what was read ahead).
    virtual void TabConnectAhead() {}
    // Timer 1002: what the re-read reads, on the worker, then the re-read
    // itself on the interface thread (which takes what was read ahead).
    virtual void TabReadAhead() {}
    // False when what was read ahead is older than a write asked for since
    // (it is read again then).
    virtual bool TabAheadCurrent() const { return true; }
    virtual void TabSyncFromDevice() = 0;
    virtual void TabTask1003() = 0;
    virtual void TabTask1004() = 0;
    virtual void TabQueryPower() = 0; // timer 1005, on the worker

    // The tab is being destroyed; the device forgets it.
    virtual void TabGone(CDeviceOptionUI* tab) = 0;
};

} // namespace zorvek
