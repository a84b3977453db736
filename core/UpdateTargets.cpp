/*
 * Lists the update targets: one row per model-table entry, patched with the versions of attached
 * devices, the last row replaced by the program's own target, and rows still at version 0 dropped.
 */
#include "core/UpdateTargets.h"

#include "link/DeviceCatalog.h"

namespace zorvek::core {

std::vector<update::UpdateTarget> MakeUpdateTargets(const std::vector<AttachedVersion>& attached) {
    std::vector<update::UpdateTarget> rows;
    for (const link::ModelEntry& m : link::DeviceCatalog::ModelTable())
        rows.push_back(
            {m.typeCode, m.flag, 0, m.vendor, m.modelCode, m.name, m.displayName, m.versionText});
    if (rows.empty())
        return rows;
    for (const AttachedVersion& device : attached) {
        // The last row is reserved for the program, so with 5 rows pages 0 to 3 are used and page
        // 4 is skipped.
        if (device.page < 0 || device.page + 1 >= static_cast<int>(rows.size()))
            continue;
        update::UpdateTarget& row = rows[static_cast<std::size_t>(device.page)];
        const link::ModelEntry& model =
            link::DeviceCatalog::ModelTable()[static_cast<std::size_t>(device.page)];
        row.versionNumber = device.versionNumber;
        // Both fields are rewritten on every entry, so a later entry for the same page fully
        // replaces an earlier one.
        row.flag = device.receiver && device.versionNumber != 0 ? -1 : model.flag;
    }
    rows.back() = update::ApplicationTarget();
    // Rows start at version 0, so models with no attached device drop out here.
    std::erase_if(rows, [](const update::UpdateTarget& t) { return t.versionNumber == 0; });
    return rows;
}

} // namespace zorvek::core
