#pragma once

#include "profiles/ProfileRecords.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

// The key table as the keyboard and the mouse store it (three bytes per key
// slot), and the bookkeeping that keeps its macro numbers and the macro image
// in step. Pure functions over plain data, thread-safe.
namespace zorvek::keytable {

using Code = std::array<uint8_t, 3>;

// True for the macro kinds of an assignment (0x70 play mode, 0x71 repeat
// count); parameter 1 is the macro number.
inline bool IsMacroKind(uint8_t kind) {
    return kind == 0x70 || kind == 0x71;
}

// Which slot a factory code found twice in the device's table keeps.
enum class Match { First, Last };

// Logical key -> slot in the device key table (noSlot when absent): every key
// below min(keyCount, codes) starts absent, then each slot below keyCount
// whose three bytes equal a key's factory code becomes that key's slot.
std::map<int, uint8_t> BuildKeyPositionMap(std::span<const uint8_t> table, int keyCount,
                                           std::span<const Code> codes, uint8_t noSlot,
                                           Match match);

// A key given another function no longer has its factory code in the
// device's table, so BuildKeyPositionMap cannot find it. Each key of map
// without a slot (noSlot) whose function in keys (the profile written last)
// is found at a slot below keyCount that no key holds takes that slot, in
// key order. A macro key is matched by its kind and parameter 2 (the table
// numbers macros by their place in the macro image). Returns how many keys
// were found.
int RecoverKeySlots(std::map<int, uint8_t>& map, std::span<const uint8_t> table, int keyCount,
                    const std::vector<profiles::KeyAssignment>& keys, uint8_t noSlot);

// The logical keys the macro bookkeeping walks: those of the key position map
// from first to last whose slot is not noSlot.
struct KeyRange {
    int first = 0;
    int last = INT_MAX;
    uint8_t noSlot = 0xFF;
};

// The macro numbers the keys use, each once, in the order the keys first use
// them; numbers at or above macroCount are left out.
std::vector<int> UsedMacros(const std::map<int, uint8_t>& slots,
                            const std::vector<profiles::KeyAssignment>& keys, int macroCount,
                            const KeyRange& range);

// Puts each key's assignment at 3 × its slot of table (slots at or above
// keyCount are skipped). Macro numbers become their place in the order of
// UsedMacros, so the table and the macro image agree; a key bound to a macro
// number at or above macroCount gets its default assignment instead.
void FillKeyTable(std::vector<uint8_t>& table, int keyCount, const std::map<int, uint8_t>& slots,
                  const std::vector<profiles::KeyAssignment>& keys, int macroCount,
                  const KeyRange& range);

// Gives every key bound to a macro number at or above macroCount its default
// assignment back; true when a key changed.
bool PruneMacroKeys(std::vector<profiles::KeyAssignment>& keys, int macroCount);

} // namespace zorvek::keytable
