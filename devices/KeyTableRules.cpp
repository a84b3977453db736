/*
 * Maps logical keys to slots of a device key table of three bytes per slot and rebuilds that table
 * from profile assignments. BuildKeyPositionMap finds slots by factory code, and RecoverKeySlots
 * fills the gaps from the profile written last. UsedMacros and FillKeyTable walk the same keys
 * through ForEachMappedKey in map order, so the macro numbers FillKeyTable writes follow
 * UsedMacros' order.
 */
#include "devices/KeyTableRules.h"

#include <algorithm>
#include <cstring>

namespace zorvek::keytable {

namespace {

// Calls visit(key, slot, assignment) for every key of the range that has a
// slot and an assignment, in key order.
template <typename Visit>
void ForEachMappedKey(const std::map<int, uint8_t>& slots,
                      const std::vector<profiles::KeyAssignment>& keys, const KeyRange& range,
                      Visit&& visit) {
    for (const auto& [key, slot] : slots) {
        // Skips keys outside the range, keys without a slot and keys past the assignments;
        // std::map yields the keys in ascending order.
        if (key < range.first || key > range.last || slot == range.noSlot ||
            key >= static_cast<int>(keys.size()))
            continue;
        visit(slot, keys[static_cast<std::size_t>(key)]);
    }
}

} // namespace

std::map<int, uint8_t> BuildKeyPositionMap(std::span<const uint8_t> table, int keyCount,
                                           std::span<const Code> codes, uint8_t noSlot,
                                           Match match) {
    std::map<int, uint8_t> map;
    int keys = std::min(keyCount, static_cast<int>(codes.size()));
    for (int j = 0; j < keys; ++j)
        map[j] = noSlot;
    for (std::size_t j = 0; j < codes.size(); ++j) {
        const Code& code = codes[j];
        bool found = false;
        // k stops at keyCount or where the table no longer has three whole bytes left.
        for (int k = 0; k < keyCount && static_cast<std::size_t>(k) * 3 + 2 < table.size(); ++k) {
            const uint8_t* slot = table.data() + static_cast<std::size_t>(k) * 3;
            if (slot[0] != code[0] || slot[1] != code[1] || slot[2] != code[2])
                continue;
            // With First the scan stops at a second match, so a code at slots 2 and 7 keeps 2;
            // with Last each match overwrites, so 7 wins.
            if (match == Match::First && found)
                break;
            map[static_cast<int>(j)] = static_cast<uint8_t>(k);
            found = true;
        }
    }
    return map;
}

int RecoverKeySlots(std::map<int, uint8_t>& map, std::span<const uint8_t> table, int keyCount,
                    const std::vector<profiles::KeyAssignment>& keys, uint8_t noSlot) {
    // held marks the slots a key already owns, so no recovered key takes a slot in use.
    std::vector<bool> held(static_cast<std::size_t>(std::max(keyCount, 0)), false);
    for (const auto& [key, slot] : map) {
        if (slot != noSlot && slot < held.size())
            held[slot] = true;
    }
    int found = 0;
    for (auto& [key, slot] : map) {
        if (slot != noSlot || key < 0 || key >= static_cast<int>(keys.size()))
            continue;
        const uint8_t* a = keys[static_cast<std::size_t>(key)].assignment;
        for (std::size_t k = 0; k < held.size() && k * 3 + 2 < table.size(); ++k) {
            const uint8_t* s = table.data() + k * 3;
            // For a macro key byte 1 is not compared, because the table holds the macro's place in
            // the image rather than its number.
            bool same = s[0] == a[0] && s[2] == a[2] && (s[1] == a[1] || IsMacroKind(a[0]));
            if (held[k] || !same)
                continue;
            slot = static_cast<uint8_t>(k);
            held[k] = true;
            ++found;
            break;
        }
    }
    return found;
}

std::vector<int> UsedMacros(const std::map<int, uint8_t>& slots,
                            const std::vector<profiles::KeyAssignment>& keys, int macroCount,
                            const KeyRange& range) {
    std::vector<int> used;
    ForEachMappedKey(slots, keys, range, [&](uint8_t, const profiles::KeyAssignment& key) {
        const uint8_t* a = key.assignment;
        // Example: mapped keys using macros 5, 2, 5 in key order give {5, 2}.
        if (IsMacroKind(a[0]) && a[1] < macroCount &&
            std::find(used.begin(), used.end(), a[1]) == used.end())
            used.push_back(a[1]);
    });
    return used;
}

void FillKeyTable(std::vector<uint8_t>& table, int keyCount, const std::map<int, uint8_t>& slots,
                  const std::vector<profiles::KeyAssignment>& keys, int macroCount,
                  const KeyRange& range) {
    std::vector<int> used;
    // The same walk as UsedMacros rebuilds the same order in used, so with macros 5 then 2, macro
    // 5 is written as 0 and macro 2 as 1.
    ForEachMappedKey(slots, keys, range, [&](uint8_t slot, const profiles::KeyAssignment& key) {
        // Slots at or past keyCount or past the end of table are left untouched.
        if (slot >= keyCount || static_cast<std::size_t>(slot) * 3 + 3 > table.size())
            return;
        uint8_t a[3] = {key.assignment[0], key.assignment[1], key.assignment[2]};
        if (IsMacroKind(a[0])) {
            if (a[1] < macroCount) {
                auto it = std::find(used.begin(), used.end(), a[1]);
                if (it == used.end())
                    it = used.insert(used.end(), a[1]);
                a[1] = static_cast<uint8_t>(it - used.begin());
            } else {
                // Only the written copy gets the default; keys is const here, and PruneMacroKeys
                // is what changes the assignments themselves.
                std::memcpy(a, key.defaultAssignment, 3);
            }
        }
        std::memcpy(table.data() + static_cast<std::size_t>(slot) * 3, a, 3);
    });
}

bool PruneMacroKeys(std::vector<profiles::KeyAssignment>& keys, int macroCount) {
    bool changed = false;
    for (profiles::KeyAssignment& key : keys) {
        if (IsMacroKind(key.assignment[0]) && key.assignment[1] >= macroCount) {
            std::memcpy(key.assignment, key.defaultAssignment, 3);
            changed = true;
        }
    }
    return changed;
}

} // namespace zorvek::keytable
