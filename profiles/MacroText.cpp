/*
 * Converts macro events between their JSON array form and the one-event-a-line text form.
 * ParseMacroText cuts each line at '#', splits it on white space and passes the words to
 * ParseLine. ParseLine checks the verb, looks names up in the key and button tables, checks the
 * number ranges and appends objects built by Event. FormatMacroText walks the array the other way,
 * picking a word form by event type. It folds a mouse down with no pause, followed by its own up,
 * into one click line, which is exactly the pair a click line parses to. Events with no named form
 * are written as generic event lines.
 */
#include "profiles/MacroText.h"

#include "common/JsonAccess.h"
#include "profiles/CMacroList.h"
#include "profiles/MacroEvents.h"
#include "profiles/MacroKeyTable.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace zorvek::profiles {

namespace {

// Index-aligned with kButtonBits: kButtonNames[i] is the button with bit kButtonBits[i], so "left"
// is 1 and "forward" is 16.
constexpr const char* kButtonNames[] = {"left", "right", "middle", "back", "forward"};
constexpr int kButtonBits[] = {1, 2, 4, 8, 16};
// The positions carry meaning. Indexes below 2 are the X axis, and 0 and 2 ("left", "up") are the
// down action. ParseLine and FormatMacroText both compute with these indexes.
constexpr const char* kMoves[] = {"left", "right", "up", "down"};

// Casting to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The text word of a key: its row name with each space turned into '_', so a multi-word name stays
// one word for the splitter.
std::string KeyWord(const MacroKeyRow& row) {
    std::string word = row.name;
    std::replace(word.begin(), word.end(), ' ', '_');
    return word;
}

// The reverse of ButtonBit. It gives null for any bit that is not one of the five, and such mouse
// events are formatted as event lines.
const char* ButtonWord(int bit) {
    for (size_t i = 0; i < std::size(kButtonBits); ++i)
        if (kButtonBits[i] == bit)
            return kButtonNames[i];
    return nullptr;
}

// The "mouse-" prefix is optional, so both "click left" and "down mouse-left" resolve here. A
// result of 0 means no such button, since no valid bit is 0.
int ButtonBit(const std::string& word) {
    std::string w = Lower(word);
    if (w.rfind("mouse-", 0) == 0)
        w = w.substr(6);
    for (size_t i = 0; i < std::size(kButtonNames); ++i)
        if (w == kButtonNames[i])
            return kButtonBits[i];
    return 0;
}

// A linear scan of every key row, comparing case-folded words; if two rows fold to the same word,
// the first one wins.
const MacroKeyRow* KeyOf(const std::string& word) {
    std::string w = Lower(word);
    for (const MacroKeyRow& row : MacroKeyRows())
        if (Lower(KeyWord(row)) == w)
            return &row;
    return nullptr;
}

// Delay is stored as a decimal string, e.g. 250 becomes "250"; FormatMacroText reads it back
// through EventDelay.
Json::Value Event(int type, int button, bool down, long delay) {
    Json::Value event(Json::objectValue);
    event["Type"] = type;
    event["Button"] = button;
    event["Action"] = down ? "down" : "up";
    event["Delay"] = std::to_string(delay);
    return event;
}

// A whole number from min to max; false otherwise.
bool Number(const std::string& word, long min, long max, long& value) {
    // The six-digit cap comes before std::stol, so stol never sees a number it cannot hold. "-1"
    // and "+1" fail the digit test, while "65536" passes the shape check and fails the range.
    if (word.empty() || word.size() > 6 ||
        word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stol(word);
    return value >= min && value <= max;
}

// One line's events; an error names what is wrong.
std::string ParseLine(const std::vector<std::string>& w, Json::Value& events) {
    // The caller never passes an empty w. An empty return means the line's events were appended.
    const std::string verb = Lower(w[0]);
    // A missing delay word means a delay of 0; a present one must be 0 to 65535.
    auto delayAt = [&w](size_t i, long& delay) {
        delay = 0;
        return w.size() <= i || Number(w[i], 0, 65535, delay);
    };
    long delay = 0;
    if (verb == "down" || verb == "up") {
        if (w.size() < 2 || w.size() > 3)
            return "expected '" + verb + " KEY [DELAY]'";
        if (!delayAt(2, delay))
            return "the delay must be 0 to 65535";
        bool down = verb == "down";
        if (Lower(w[1]).rfind("mouse-", 0) == 0) {
            int bit = ButtonBit(w[1]);
            if (!bit)
                return "unknown mouse button '" + w[1] + "'";
            events.append(Event(kEventMouseButton, bit, down, delay));
            return {};
        }
        const MacroKeyRow* row = KeyOf(w[1]);
        if (!row)
            return "unknown key '" + w[1] + "'";
        // A non-zero modifier bit selects a type 9 modifier event; otherwise the row's usage
        // becomes a type 10 key event.
        events.append(row->modifier ? Event(kEventModifier, row->modifier, down, delay)
                                    : Event(kEventKey, row->usage, down, delay));
        return {};
    }
    if (verb == "click") {
        int bit = w.size() >= 2 ? ButtonBit(w[1]) : 0;
        if (w.size() < 2 || w.size() > 3 || !bit)
            return "expected 'click left|right|middle|back|forward [DELAY]'";
        if (!delayAt(2, delay))
            return "the delay must be 0 to 65535";
        // The down gets no pause and the up carries the delay, which is the shape FormatMacroText
        // folds back into a click line.
        events.append(Event(kEventMouseButton, bit, true, 0));
        events.append(Event(kEventMouseButton, bit, false, delay));
        return {};
    }
    if (verb == "move") {
        long distance = 0;
        // Starting at the array size marks "no direction matched" for the check below.
        size_t way = std::size(kMoves);
        for (size_t i = 0; w.size() >= 2 && i < std::size(kMoves); ++i)
            if (Lower(w[1]) == kMoves[i])
                way = i;
        if (w.size() < 3 || w.size() > 4 || way == std::size(kMoves))
            return "expected 'move left|right|up|down DISTANCE [DELAY]'";
        if (!Number(w[2], 0, 255, distance))
            return "the distance must be 0 to 255";
        if (!delayAt(3, delay))
            return "the delay must be 0 to 65535";
        // For example, "move up 10 5" gives way 2, hence a Y move, down because way is 0 or 2,
        // Button 10 and Delay "5".
        events.append(Event(way < 2 ? kEventMoveX : kEventMoveY, static_cast<int>(distance),
                            way == 0 || way == 2, delay));
        return {};
    }
    if (verb == "event") {
        long type = 0, button = 0;
        std::string action = w.size() > 3 ? Lower(w[3]) : "";
        if (w.size() < 4 || w.size() > 5 || !Number(w[1], 1, 10, type) ||
            !Number(w[2], 0, 255, button) || (action != "down" && action != "up"))
            return "expected 'event TYPE BUTTON down|up [DELAY]'";
        // Types 1 to 5 pass; above 5, only the modifier and key types are accepted.
        if ((type > 5 && type != kEventModifier && type != kEventKey))
            return "unknown event type " + w[1];
        if (!delayAt(4, delay))
            return "the delay must be 0 to 65535";
        events.append(
            Event(static_cast<int>(type), static_cast<int>(button), action == "down", delay));
        return {};
    }
    return "unknown word '" + w[0] + "' (down, up, click, move or event)";
}

} // namespace

std::string FormatMacroText(const Json::Value& events) {
    std::ostringstream out;
    // Anything but an array formats to empty text.
    if (!events.isArray())
        return {};
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        const Json::Value& e = events[i];
        int type = json::AsInt(json::Member(e, "Type"));
        int button = json::AsInt(json::Member(e, "Button"));
        std::string action = json::AsString(json::Member(e, "Action"));
        bool down = action == "down";
        unsigned delay = EventDelay(json::Member(e, "Delay"));
        const MacroKeyRow* key = type == kEventKey        ? FindMacroKeyByUsage(button)
                                 : type == kEventModifier ? FindMacroKeyByModifier(button)
                                                          : nullptr;
        const char* mouse = type == kEventMouseButton ? ButtonWord(button) : nullptr;
        // The fold needs a down with zero pause immediately followed by an up of the same button.
        // The click line then takes the up's delay and skips the up.
        if (mouse && down && delay == 0 && i + 1 < events.size()) {
            const Json::Value& next = events[i + 1];
            if (json::AsInt(json::Member(next, "Type")) == kEventMouseButton &&
                json::AsInt(json::Member(next, "Button")) == button &&
                json::AsString(json::Member(next, "Action")) == "up") {
                out << "click " << mouse << " " << EventDelay(json::Member(next, "Delay")) << "\n";
                ++i;
                continue;
            }
        }
        // A key or mouse event whose Action is neither "down" nor "up" falls through to the event
        // line.
        if (key && (action == "down" || action == "up"))
            out << action << " " << KeyWord(*key) << " " << delay << "\n";
        else if (mouse && (action == "down" || action == "up"))
            out << action << " mouse-" << mouse << " " << delay << "\n";
        else if ((type == kEventMoveX || type == kEventMoveY) && button >= 0 && button <= 255)
            out << "move " << kMoves[(type == kEventMoveY ? 2 : 0) + (down ? 0 : 1)] << " "
                << button << " " << delay << "\n";
        else
            out << "event " << type << " " << button << " " << (down ? "down" : "up") << " "
                << delay << "\n";
    }
    return out.str();
}

bool ParseMacroText(const std::string& text, Json::Value& events, std::string& error) {
    events = Json::Value(Json::arrayValue);
    std::istringstream lines(text);
    std::string line;
    // number counts every line, blank and comment-only ones too, so the error points at the real
    // line of the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        std::string problem = ParseLine(w, events);
        // The limit is checked after each line's events are appended, so a click line that pushes
        // the count past it by two also fails.
        if (problem.empty() && static_cast<int>(events.size()) > CMacroList::kMaxEvents)
            problem = "more than " + std::to_string(CMacroList::kMaxEvents) + " events";
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            // On any error no partial result is left behind: events is reset to an empty array.
            events = Json::Value(Json::arrayValue);
            return false;
        }
    }
    return true;
}

} // namespace zorvek::profiles
