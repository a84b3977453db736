#pragma once

#include <string>
#include <vector>

namespace zorvek::link {

// What the programs say when a supported device's node cannot be opened for
// lack of permission: how to give the user at the seat access (the udev
// rule), said once per run.
extern const char* const kUdevRuleHint;

// The nodes of paths (interface paths "NODE&markers" or bare nodes), each
// once, in order.
std::vector<std::string> NodesOfPaths(const std::vector<std::string>& paths);

// "no permission to open NODE, NODE; " and the hint, the nodes with their
// control characters escaped.
std::string NoPermissionMessage(const std::vector<std::string>& paths);

} // namespace zorvek::link
