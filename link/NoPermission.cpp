/*
 * Builds the message shown when device nodes cannot be opened for lack of permission. Interface
 * paths are cut down to their nodes, each node is named once, and the udev hint follows.
 */
#include "link/NoPermission.h"

#include "common/Printable.h"
#include "link/PathMarkers.h"

#include <algorithm>

namespace zorvek::link {

const char* const kUdevRuleHint =
    "install the udev rule that gives the user at the seat access to them:\n"
    "  zorvek --print-udev-rules | sudo tee /etc/udev/rules.d/70-zorvek.rules\n"
    "  sudo udevadm control --reload && sudo udevadm trigger\n"
    "(the zorvek package installs it), then replug the device";

std::vector<std::string> NodesOfPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> nodes;
    for (const std::string& path : paths) {
        std::string node(NodeOfPath(path));
        // The linear search keeps only the first appearance of each node, so "A&x", "A&y", "B"
        // give A, B in that order.
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    }
    return nodes;
}

std::string NoPermissionMessage(const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& node : NodesOfPaths(paths))
        list += (list.empty() ? "" : ", ") + printable::EscapeControls(node);
    return "no permission to open " + list + "; " + kUdevRuleHint;
}

} // namespace zorvek::link
