/*
 * Routes each session-bus callback to the main window: every callback except the device query
 * captures wnd by reference and passes its arguments on unchanged, while the device query never
 * touches the window and answers from the catalog alone.
 */
#include "app/window/AppBusWiring.h"

#include "common/Log.h"
#include "core/CMainWnd.h"
#include "core/bus/CAppBus.h"
#include "core/bus/DeviceQueryBlock.h"
#include "link/DeviceCatalog.h"
#include "profiles/ProfileStore.h"

namespace zorvek::window {

void ConnectAppBus(bus::CAppBus& bus, core::CMainWnd& wnd) {
    bus.OnActivate = [&wnd] { wnd.Activate(); };
    bus.OnGameEvent = [&wnd](const std::string& name, int32_t w, int32_t v) {
        wnd.OnGameEvent(name, w, v);
    };
    bus.OnGameColour = [&wnd](int32_t red, int32_t green, int32_t blue) {
        wnd.OnGameColour(red, green, blue);
    };
    bus.OnLightControlRequest = [&wnd](bool take) { wnd.OnLightControlRequest(take); };
    // One row per page of the catalog's table, in the table's order, holding only its vendor id,
    // product id and kind; the block is built anew on every query.
    bus.OnDeviceQuery = [] {
        std::vector<bus::DeviceQueryRow> rows;
        for (const auto& page : link::DeviceCatalog::DevicePageTable())
            rows.push_back({page.vendorId, page.productId, page.kind});
        return bus::BuildDeviceQueryBlock(rows);
    };
    bus.OnInstallerReport = [&wnd](int32_t code, int32_t value) {
        wnd.OnInstallerReport(code, value);
    };
    bus.OnMusicSpectrum = [&wnd](const std::vector<int32_t>& v) { wnd.OnMusicSpectrum(v); };
    bus.OnMusicLevels = [&wnd](const std::vector<int32_t>& v) { wnd.OnMusicLevels(v); };
    bus.OnMusicState = [&wnd] { return wnd.MusicStatus(); };
    bus.OnSleep = [&wnd](bool suspending) {
        // Profiles on disk before the machine sleeps: it may not wake.
        if (suspending)
            profiles::ProfileStore::Shared().FlushAll();
        // The window hears of the change after the flush, both on suspend and on resume; on resume
        // nothing is flushed.
        wnd.OnSleep(suspending);
    };
}

} // namespace zorvek::window
