#include "devices/DeviceSetup.h"

namespace zorvek {

// Reads the page and layout tables at the same row, so pageRow must be a valid row of both;
// mainWindow, powerPanel, profileId and the screen size keep their defaults.
DeviceSetup CatalogSetup(int pageRow, const link::InterfaceEntry& key) {
    const auto row = static_cast<size_t>(pageRow);
    const link::DevicePageEntry& page = link::DeviceCatalog::DevicePageTable()[row];
    const link::DeviceLayoutEntry& layout = link::DeviceCatalog::DeviceLayoutTable()[row];
    DeviceSetup setup;
    setup.pageLayout = layout.pageLayout;
    setup.keyCount = layout.keyCount;
    setup.ledCount = layout.ledCount;
    setup.catalogIndex = pageRow;
    setup.powerCapable = layout.wirelessCapable != 0;
    setup.isMouse = page.kind == link::kKindMouse;
    setup.mousePreset = layout.mousePreset;
    setup.folderName = page.typeName;
    setup.entry = key;
    setup.defaultsIndex = page.defaultDataIndex;
    setup.configName = layout.lightingResource;
    return setup;
}

} // namespace zorvek
