/*
 * Reads, checks and converts macro event objects. ParseDelayText and EventDelay turn a "Delay"
 * into a number; CleanEvents validates a whole "Events" array through EventProblem and rebuilds
 * each element with only its four members; ToMacroEventRecord packs one event into four device
 * bytes. ReadMacroEvents takes a macro's file name from the n-th "MacroInfo" entry of
 * macro.config, and ReadEventFile converts every event of that file without validating it.
 */
#include "profiles/MacroEvents.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "profiles/Text.h"

#include <algorithm>
#include <climits>

namespace zorvek::profiles {

using json::LoadJsonFile;

long ParseDelayText(const std::string& text) {
    std::size_t i = 0;
    // Skips spaces and the control characters tab through carriage return, then at most one sign:
    // " 42ms" gives 42, "-7" gives -7 and "abc" gives 0.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    unsigned long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > static_cast<unsigned long long>(LONG_MAX))
            return negative ? LONG_MIN : LONG_MAX;
    }
    long result = static_cast<long>(value);
    return negative ? -result : result;
}

std::uint16_t EventDelay(const Json::Value& delay) {
    long long value = delay.isString() ? ParseDelayText(delay.asString()) : json::AsInt64(delay);
    // A longer pause than the device can hold becomes the longest it holds,
    // not its low 16 bits (70000 ms would play as 4464 ms).
    return static_cast<std::uint16_t>(std::clamp<long long>(value, 0, 0xFFFF));
}

namespace {

bool IsWholeNumber(const Json::Value& value, long long low, long long high, long long& out) {
    if (!value.isIntegral())
        return false;
    // Unsigned values above LLONG_MAX are capped here instead of turning negative, so they fail
    // the range check; floats and strings are not integral and fail at once.
    out = value.isUInt64() ? static_cast<long long>(std::min<Json::UInt64>(
                                 value.asUInt64(), static_cast<Json::UInt64>(LLONG_MAX)))
                           : value.asInt64();
    return out >= low && out <= high;
}

bool DelayOf(const Json::Value& delay, long long& out) {
    if (!delay.isString())
        return IsWholeNumber(delay, 0, 0xFFFF, out);
    const std::string& text = delay.asString();
    // A text delay must be one to five ASCII digits, so stoll cannot overflow: "0070" passes as
    // 70, while "-1", " 5" and "65536" fail.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoll(text);
    return out <= 0xFFFF;
}

std::string EventProblem(const Json::Value& event) {
    if (!event.isObject())
        return "is not an object";
    long long type = 0, button = 0, delay = 0;
    // Accepts Type 1 to 5, 9 and 10: the range check keeps 1 to 10, then 6 to 8 are refused.
    if (!IsWholeNumber(event.get("Type", Json::Value()), 1, 10, type) ||
        (type > 5 && type != kEventModifier && type != kEventKey))
        return "has no known \"Type\"";
    if (!IsWholeNumber(event.get("Button", Json::Value()), 0, 255, button))
        return "has no \"Button\" from 0 to 255";
    const Json::Value& action = event.get("Action", Json::Value());
    if (!action.isString() || (action.asString() != "down" && action.asString() != "up"))
        return "has no \"Action\" \"down\" or \"up\"";
    if (!DelayOf(event.get("Delay", Json::Value()), delay))
        return "has no \"Delay\" from 0 to 65535";
    return {};
}

} // namespace

bool CleanEvents(const Json::Value& events, int maxEvents, Json::Value& out, std::string& why) {
    out = Json::Value(Json::arrayValue);
    // A missing "Events" is valid and yields an empty list.
    if (events.isNull())
        return true;
    if (!events.isArray()) {
        why = "\"Events\" is not a list";
        return false;
    }
    // The count is checked before any element, so an over-long list is refused whatever its
    // contents.
    if (static_cast<int>(events.size()) > maxEvents) {
        why = std::to_string(events.size()) + " events, more than " + std::to_string(maxEvents);
        out = Json::Value(Json::arrayValue);
        return false;
    }
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        std::string problem = EventProblem(events[i]);
        if (!problem.empty()) {
            // Events are numbered from 1 in the message, e.g. event 3 gives "event 3 has no known
            // "Type"".
            why = "event " + std::to_string(i + 1) + " " + problem;
            out = Json::Value(Json::arrayValue);
            return false;
        }
        long long delay = 0;
        // EventProblem has already accepted the delay, so the result is not checked; an integer
        // 250 and the text "0250" both come out as "250".
        DelayOf(events[i]["Delay"], delay);
        Json::Value clean(Json::objectValue);
        clean["Type"] = events[i]["Type"].asInt();
        clean["Button"] = events[i]["Button"].asInt();
        clean["Action"] = events[i]["Action"].asString();
        clean["Delay"] = std::to_string(delay);
        out.append(clean);
    }
    return true;
}

MacroEventRecord ToMacroEventRecord(const Json::Value& event) {
    MacroEventRecord record;
    std::uint16_t delay = EventDelay(json::Member(event, "Delay"));
    record.delayLow = static_cast<std::uint8_t>(delay);
    record.delayHigh = static_cast<std::uint8_t>(delay >> 8);
    // For Type 10, Action "down" and Delay "300": delay 0x012C gives delayLow 0x2C and delayHigh
    // 0x01, and type 0x0A with bit 7 set gives typeAction 0x8A.
    std::uint8_t type = json::AsByte(json::Member(event, "Type")) & 0x7F;
    if (json::AsString(json::Member(event, "Action")) == "down")
        type |= 0x80;
    record.typeAction = type;
    record.button = json::AsByte(json::Member(event, "Button"));
    return record;
}

std::vector<MacroEventRecord> ReadEventFile(const std::string& path) {
    Json::Value document = LoadJsonFile(path);
    const Json::Value& events = json::Member(document, "Events");
    std::vector<MacroEventRecord> records;
    records.reserve(json::Size(events));
    for (unsigned i = 0; i < json::Size(events); ++i)
        records.push_back(ToMacroEventRecord(json::Element(events, i)));
    return records;
}

std::vector<MacroEventRecord> ReadMacroEvents(const std::string& dataFolder, int n) {
    // A negative number would become a huge unsigned index.
    if (n < 0)
        return {};
    Json::Value list = LoadJsonFile(paths::Join(dataFolder, "macro.config"));
    const Json::Value& entry =
        json::Element(json::Member(list, "MacroInfo"), static_cast<unsigned>(n));
    std::string id = json::AsString(json::Member(entry, "Guid"));
    // Only non-empty refused identifiers are logged.
    if (!IsSafeId(id)) {
        if (!id.empty())
            ZLOG_WARN("macro", "refused macro identifier '%s'", id.c_str());
        return {};
    }
    return ReadEventFile(paths::Join(dataFolder, id + ".mac"));
}

} // namespace zorvek::profiles
