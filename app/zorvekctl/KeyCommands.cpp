// zorvekctl's key commands: what each key of the keyboard or the mouse does,
// and giving a key a function or its default back, as the key-setting panel
// does it (the same rules build the function; it is stored in the selected
// profile, then the key table is written).
#include "app/zorvekctl/DeviceCommands.h"
#include "app/zorvekctl/DeviceSession.h"
#include "common/Paths.h"
#include "common/Printable.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/keyassign/AssignmentNames.h"
#include "devices/keyassign/KeyAssignActions.h"
#include "devices/keyassign/KeyAssignTables.h"
#include "devices/keyassign/PanelRules.h"
#include "link/LinkResult.h"
#include "profiles/CLanguageList.h"
#include "profiles/Text.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zorvek::cli {
namespace {

using keyassign::Assignment;
using keyassign::PanelValues;

// Texts in the interface language (--language, else the stored one).
void LoadTexts(const CliContext& context) {
    // An index outside the installed list falls back to English. If even that index is not
    // installed, no language is loaded.
    profiles::CLanguageList list = profiles::CLanguageList::Installed();
    int index = context.language >= 0 ? context.language : profiles::CLanguageList::StoredIndex();
    const auto& entries = list.Entries();
    if (index < 0 || index >= static_cast<int>(entries.size()))
        index = profiles::CLanguageList::kEnglishIndex;
    if (index >= static_cast<int>(entries.size()))
        return;
    // The resource path is set before LoadLanguage so that the language file is looked up under
    // the skin folder.
    DuiLib::CPaintManagerUI::SetResourcePath(paths::Join(paths::ResourceDir(), "skin"));
    DuiLib::CResourceManager::GetInstance().LoadLanguage(entries[static_cast<size_t>(index)].file);
}

std::string Translated(const std::string& key) {
    return DuiLib::CResourceManager::GetInstance().GetText(key);
}

// The row of a table whose language key is name (or name after prefix), or
// whose number is name; -1 when none.
int TableRow(std::span<const keyassign::NamedAssignment> table, const std::string& name,
             const char* prefix = "") {
    // A number is tried first, so "3" selects row 3 whenever the table has more than three rows.
    // Otherwise names are compared without case, as given or with the prefix in front, so "left"
    // would match a key "mouse_key_left" when the prefix is "mouse_key_".
    unsigned long number = 0;
    if (ParseNumber(name, table.size() - 1, number))
        return static_cast<int>(number);
    for (size_t i = 0; i < table.size(); ++i) {
        std::string key = table[i].name;
        if (profiles::EqualsNoCase(name, key) ||
            profiles::EqualsNoCase(std::string(prefix) + name, key))
            return static_cast<int>(i);
    }
    return -1;
}

// A key of the key name table at text[at...], its name followed by '+' or
// the end (the longest such name: "Num +" is one key); -1 when none.
int KeyNameAt(const std::string& text, size_t at, size_t& end) {
    // Every row is compared and only a longer match replaces the best one, and a name counts only
    // when it is followed by '+' or by the end of the text. At text "Num +" this takes "Num +"
    // rather than "Num", which is followed by a space.
    int best = -1;
    size_t bestLength = 0;
    auto rows = keyassign::KeyNames();
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string name = keyassign::ShortKeyName(rows[i].name);
        size_t n = name.size();
        if (n <= bestLength || at + n > text.size() ||
            !profiles::EqualsNoCase(text.substr(at, n), name))
            continue;
        if (at + n == text.size() || text[at + n] == '+') {
            best = static_cast<int>(i);
            bestLength = n;
        }
    }
    end = at + bestLength;
    return best;
}

// "LCtrl+C", "Num Enter", "Volume Up": modifiers and at most one other key,
// as the capture field holds them.
std::optional<Assignment> ParseKeys(const std::string& text) {
    // Keyboard entries with no key code (p2 == 0) are modifiers and are OR-ed into p1. Exactly one
    // other entry may follow: a keyboard key sets p2, and a consumer or system key replaces the
    // whole assignment. For "LCtrl+C", p1 holds LCtrl's bit and p2 holds C's code. "C+D" fails. An
    // empty text returns a keyboard assignment of 0 0.
    Assignment key{keyassign::kind::kKeyboard, 0, 0};
    bool other = false;
    for (size_t at = 0; at < text.size();) {
        size_t end = at;
        int row = KeyNameAt(text, at, end);
        if (row < 0)
            return std::nullopt;
        Assignment a = keyassign::KeyNames()[static_cast<size_t>(row)].code;
        if (a.kind == keyassign::kind::kKeyboard && a.p2 == 0) {
            key.p1 |= a.p1;
        } else {
            if (other)
                return std::nullopt;
            other = true;
            if (a.kind != keyassign::kind::kKeyboard)
                key = a;
            else
                key.p2 = a.p2;
        }
        // Steps past the '+' that ended the name, or stops at the end of the text.
        at = end < text.size() ? end + 1 : end;
    }
    if (other && key.kind != keyassign::kind::kKeyboard && text.find('+') != std::string::npos)
        return std::nullopt; // a consumer or system key takes no modifier
    return key;
}

// value is changed only when the text parses within 0..max.
bool Number(const std::string& text, unsigned long max, int& value) {
    unsigned long n = 0;
    if (!ParseNumber(text, max, n))
        return false;
    value = static_cast<int>(n);
    return true;
}

// A "key set" line after KEY: the panel's values for KIND [VALUES], or an
// exact assignment ("raw"). Numbers above a field's range are taken as the
// panel takes them: clamped.
struct KindRequest {
    // When raw is set, it is used as it stands and values is ignored.
    PanelValues values;
    std::optional<Assignment> raw;
};

int ParseKind(const std::vector<std::string>& w, KindRequest& r) {
    using namespace keyassign;
    // w[0] is KIND and the words after it are its values. args(min, max) counts only those values.
    const std::string kind = w.empty() ? std::string() : w[0];
    auto args = [&](size_t min, size_t max) { return w.size() >= 1 + min && w.size() <= 1 + max; };
    const std::string a1 = w.size() > 1 ? w[1] : "", a2 = w.size() > 2 ? w[2] : "",
                      a3 = w.size() > 3 ? w[3] : "", a4 = w.size() > 4 ? w[4] : "";
    PanelValues& v = r.values;
    // kAny only bounds the parse. Range limits such as DELAY 0-15 are left to the panel rules,
    // which clamp.
    constexpr unsigned long kAny = 100000;
    if (kind == "mouse" && args(1, 1)) {
        v.type = kTypeMouse;
        v.mouseButton = TableRow(MouseButtons(), a1, "mouse_key_");
        return v.mouseButton >= 0 ? kExitOk
                                  : UsageError("mouse: left, middle, right, forward or back");
    }
    if ((kind == "swing" || kind == "wheel") && args(1, 4)) {
        bool wheel = kind == "wheel";
        // Values that are not given stay 0, so "wheel 3" means count 3, direction 0, delay 0 and
        // speed 0.
        int count = 0, direction = 0, delay = 0, speed = 0;
        if (!Number(a1, kAny, count) || (w.size() > 2 && !Number(a2, 1, direction)) ||
            (w.size() > 3 && !Number(a3, kAny, delay)) ||
            (w.size() > 4 && !Number(a4, kAny, speed)))
            return UsageError(kind + " COUNT [DIRECTION 0|1 [DELAY 0-15 [SPEED 0-15]]]");
        v.type = wheel ? kTypeWheel : kTypeSwing;
        (wheel ? v.wheelCount : v.swingCount) = count;
        (wheel ? v.wheelDirection : v.swingDirection) = direction;
        (wheel ? v.wheelDelay : v.swingDelay) = delay;
        (wheel ? v.wheelSpeed : v.swingSpeed) = speed;
        return kExitOk;
    }
    if (kind == "dpi" && args(1, 1)) {
        const char* const rows[] = {"up", "down", "cycle"};
        v.type = kTypeDpi;
        // -1 stays only when no word matches. "cycle" gives 2.
        v.dpi = -1;
        for (int i = 0; i < 3; ++i)
            v.dpi = profiles::EqualsNoCase(a1, rows[i]) ? i : v.dpi;
        return v.dpi >= 0 ? kExitOk : UsageError("dpi: up, down or cycle");
    }
    if (kind == "fire" && args(1, 2)) {
        v.type = kTypeFire;
        // When SHOTS is not given, fireShots keeps PanelValues' initial value.
        if (!Number(a1, kAny, v.fireInterval) || (w.size() > 2 && !Number(a2, kAny, v.fireShots)))
            return UsageError("fire INTERVAL [SHOTS]");
        return kExitOk;
    }
    if (kind == "keyboard" && args(1, 1)) {
        std::optional<Assignment> key = ParseKeys(a1);
        if (!key)
            return UsageError("keyboard: key names of 'zorvekctl --device keyboard keys' joined "
                              "by '+', e.g. LCtrl+C");
        v.type = kTypeKeyboard;
        v.captured = *key;
        return kExitOk;
    }
    if (kind == "media" && args(1, 1)) {
        v.type = kTypeMedia;
        v.media = TableRow(MediaKeys(), a1);
        return v.media >= 0 ? kExitOk
                            : UsageError("media: a number from 0 to 17 or a name "
                                         "such as media_play or web_search");
    }
    if (kind == "system" && args(1, 1)) {
        v.type = kTypeSystem;
        // "wake" is taken as row 2 directly. Other words are looked up in SystemKeys, with or
        // without "system_".
        v.system = profiles::EqualsNoCase(a1, "wake") ? 2 : TableRow(SystemKeys(), a1, "system_");
        return v.system >= 0 ? kExitOk : UsageError("system: power, sleep or wake");
    }
    if (kind == "macro" && args(1, 3)) {
        v.type = kTypeMacro;
        // Three values are valid only as "repeat COUNT". Two values are a MODE from 0 to 3. "macro
        // 5 repeat" alone fails because "repeat" is not a mode number.
        bool repeat = w.size() == 4 && a2 == "repeat";
        if (!Number(a1, 255, v.macro) || (w.size() == 3 && !Number(a2, 3, v.macroMode)) ||
            (w.size() == 4 && (!repeat || !Number(a3, kAny, v.macroRepeat))))
            return UsageError("macro NUMBER [MODE 0-3 | repeat COUNT]");
        if (repeat)
            v.macroMode = kRepeatMode;
        return kExitOk;
    }
    if (kind == "gun" && args(1, 1)) {
        v.type = kTypeGun;
        // The user counts from 1 to 4, and the stored row counts from 0, so "gun 1" becomes row 0.
        if (!Number(a1, 4, v.gun) || v.gun < 1)
            return UsageError("gun: 1 to 4");
        --v.gun;
        return kExitOk;
    }
    if (kind == "shortcut" && args(1, 1)) {
        v.type = kTypeShortcut;
        v.shortcut = TableRow(Shortcuts(), a1, "custem_");
        return v.shortcut >= 0 ? kExitOk
                               : UsageError("shortcut: open, new, undo, save, copy, cut, paste, "
                                            "find, select_all, narrow or magnify");
    }
    if (kind == "off" && args(0, 0)) {
        v.type = kTypeOff;
        return kExitOk;
    }
    // Three bytes that go to the key exactly as given, without the panel's rules.
    if (kind == "raw" && args(3, 3)) {
        int k = 0, p1 = 0, p2 = 0;
        if (!Number(a1, 255, k) || !Number(a2, 255, p1) || !Number(a3, 255, p2))
            return UsageError("raw KIND P1 P2: three bytes");
        r.raw =
            Assignment{static_cast<uint8_t>(k), static_cast<uint8_t>(p1), static_cast<uint8_t>(p2)};
        return kExitOk;
    }
    // This is also reached when a known kind has the wrong number of values.
    return UsageError("key set KEY KIND [VALUES]: see 'zorvekctl --help' for the kinds");
}

std::string Hex(Assignment a) {
    char text[16];
    // Each byte is two upper-case hex digits, so {1, 2, 30} gives "01 02 1E". That is 8 characters
    // and the terminator, well within the buffer.
    std::snprintf(text, sizeof text, "%02X %02X %02X", a.kind, a.p1, a.p2);
    return text;
}

Json::Value Bytes(Assignment a) {
    Json::Value out(Json::arrayValue);
    out.append(a.kind);
    out.append(a.p1);
    out.append(a.p2);
    return out;
}

// The keys, or one key, as lines or JSON.
void PrintKeys(const CliContext& context, CVanterUSBDevice& device, int only = -1) {
    // Only the keys NamedKeys gives are listed. With only set, just that key is printed.
    const auto& keys = device.GetKeyAssignments();
    const auto& macros = device.Names().macros;
    Json::Value list(Json::arrayValue);
    for (int key : keyassign::NamedKeys(device)) {
        if (only >= 0 && key != only)
            continue;
        const profiles::KeyAssignment& record = keys[static_cast<size_t>(key)];
        Assignment now = keyassign::CurrentOf(record), factory = keyassign::DefaultOf(record);
        std::string nameKey = keyassign::KeyNameKey(device.GetDeviceType(), key);
        std::string function =
            keyassign::NameText(keyassign::NameOf(now, macros, device.GetDeviceType()), Translated);
        if (context.json) {
            Json::Value row(Json::objectValue);
            row["key"] = key;
            row["name"] = keyassign::ShortKeyName(nameKey);
            row["text"] = Translated(nameKey);
            row["function"] = function;
            row["assignment"] = Bytes(now);
            row["default"] = Bytes(factory);
            // A key is changed when its current assignment differs from its default.
            row["changed"] = !(now == factory);
            list.append(row);
            continue;
        }
        std::printf("%3d  %-20s %-30s %s%s\n", key, keyassign::ShortKeyName(nameKey).c_str(),
                    printable::EscapeControls(function).c_str(), Hex(now).c_str(),
                    now == factory ? "" : "  (changed)");
    }
    if (context.json)
        PrintJson(only >= 0 && !list.empty() ? list[0] : list);
}

// What writing the key table came to, as an exit status.
int KeyWriteStatus(const CliContext& context, DeviceSession& session,
                   const keyassign::KeyWrite& w) {
    // The message key SetKey or ResetKeys set decides the outcome, in this order: macros too long
    // (nothing written), a failed key table write, macros not written, and then whether the
    // profile could be saved.
    const std::string& name = session.Name();
    if (std::strcmp(w.messageKey, "message_text_16") == 0)
        return DeviceFailure("the macros the keys play are " + std::to_string(w.messageValue) +
                             " events too long for the " + name +
                             "'s memory; the keys were not written (the profile keeps them)");
    if (w.keysWritten && w.keysResult != link::kResultOk)
        return WriteFailure(context, session, w.keysResult, "writing the key table");
    if (std::strcmp(w.messageKey, "message_text_7") == 0)
        return DeviceFailure("the macros could not be written to the " + name +
                             "; the key table was written without them");
    return SaveFailure(session);
}

int FindKeyOrFail(DeviceSession& session, const std::string& name, int& key) {
    // Key names depend on the device, so lookup happens only after the session is open.
    key = keyassign::FindKey(session.Device(), name);
    if (key >= 0)
        return kExitOk;
    return UsageError("the " + session.Name() + " has no key '" + name + "' ('zorvekctl --device " +
                      session.Name() + " keys' lists them)");
}

int RunSet(const CliContext& context) {
    const std::vector<std::string>& args = context.args;
    // KEY and KIND are both required; args[0] is "set".
    if (args.size() < 3)
        return UsageError("key set KEY KIND [VALUES]");
    KindRequest request;
    // The words are parsed before the device is opened, so a usage error needs no device.
    int status = ParseKind({args.begin() + 2, args.end()}, request);
    if (status != kExitOk)
        return status;
    DeviceSession session;
    status = session.Open(context, {"mouse", "keyboard"});
    if (status != kExitOk)
        return status;
    int key = -1;
    if ((status = FindKeyOrFail(session, args[1], key)) != kExitOk)
        return status;
    CVanterUSBDevice& device = session.Device();
    const auto& keys = device.GetKeyAssignments();
    Assignment now = keyassign::CurrentOf(keys[static_cast<size_t>(key)]);
    int macroCount = static_cast<int>(device.Names().macros.size());
    // The macro number is checked against the device's macro names. A raw assignment skips this
    // check.
    if (!request.raw && request.values.type == keyassign::kTypeMacro &&
        request.values.macro >= macroCount)
        return DeviceFailure("there is no macro " + std::to_string(request.values.macro) +
                             " (the " + session.Name() + " has " + std::to_string(macroCount) +
                             ")");
    Assignment a =
        request.raw ? *request.raw : keyassign::BuildAssignment(request.values, now, macroCount);
    status = KeyWriteStatus(context, session, keyassign::SetKey(device, key, a));
    if (status != kExitOk)
        return status;
    // Only the changed key is printed, as the device now holds it.
    PrintKeys(context, device, key);
    return kExitOk;
}

int RunReset(const CliContext& context) {
    const std::vector<std::string>& args = context.args;
    if (args.size() != 2)
        return UsageError("key reset KEY|all");
    DeviceSession session;
    int status = session.Open(context, {"mouse", "keyboard"});
    if (status != kExitOk)
        return status;
    int key = -1;
    // "all" leaves key at -1. ResetKeys receives -1, and PrintKeys then lists every key.
    if (args[1] != "all" && (status = FindKeyOrFail(session, args[1], key)) != kExitOk)
        return status;
    status = KeyWriteStatus(context, session, keyassign::ResetKeys(session.Device(), key));
    if (status != kExitOk)
        return status;
    PrintKeys(context, session.Device(), key);
    return kExitOk;
}

} // namespace

int RunKeys(const CliContext& context) {
    if (!context.args.empty())
        return UsageError("keys takes no arguments");
    DeviceSession session;
    int status = session.Open(context, {"mouse", "keyboard"});
    if (status != kExitOk)
        return status;
    // The texts are loaded after the device answers, before the names are printed.
    LoadTexts(context);
    PrintKeys(context, session.Device());
    return kExitOk;
}

int RunKey(const CliContext& context) {
    const std::vector<std::string>& args = context.args;
    // The texts are loaded before dispatch, so set and reset print translated key functions.
    LoadTexts(context);
    if (!args.empty() && args[0] == "set")
        return RunSet(context);
    if (!args.empty() && args[0] == "reset")
        return RunReset(context);
    return UsageError("key set KEY KIND [VALUES] | key reset KEY|all");
}

} // namespace zorvek::cli
