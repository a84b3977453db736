/*
 * Keeps an editable list of macro event rows, each a JSON event object paired with its delay text,
 * and reports every change to an optional IMacroRowsView. Rows come from Load, from recorded input
 * placed by the DelayMode and Placement that StartRecording set, or from hand insertion. Moves and
 * deletes act on the selected row. Every insertion goes through InsertRow, which caps the count
 * and shifts the selection; SaveRows turns the rows back into delay text plus styled JSON.
 */
#include "profiles/MacroEditor.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "profiles/MacroEvents.h"
#include "profiles/MacroKeyTable.h"

#include <algorithm>
#include <utility>

namespace zorvek::profiles {

namespace {

Json::Value MakeEvent(int type, int button, bool down) {
    Json::Value event(Json::objectValue);
    event["Type"] = type;
    event["Button"] = button;
    event["Action"] = down ? "down" : "up";
    event["Delay"] = "0";
    return event;
}

// The event a captured key or button stands for; null when macros cannot
// hold it.
Json::Value EventOf(const CapturedInput& input) {
    // A modifier key becomes a type 9 event carrying its modifier bit, any other key a type 10
    // event carrying its usage: LShift (code 42) gives Type 9, Button 2, and A (code 30) gives
    // Type 10, Button 4.
    if (input.key) {
        const MacroKeyRow* row = FindMacroKey(input.code);
        if (!row)
            return {};
        return row->modifier ? MakeEvent(kEventModifier, row->modifier, input.pressed)
                             : MakeEvent(kEventKey, row->usage, input.pressed);
    }
    const MacroButtonRow* row = FindMacroButton(input.code);
    return row ? MakeEvent(kEventMouseButton, row->bit, input.pressed) : Json::Value();
}

} // namespace

// Looks the button up in the table for its type; when no row matches, the number itself is shown
// untranslated.
MacroRowLook DescribeEvent(const Json::Value& event) {
    MacroRowLook look;
    int type = json::AsInt(json::Member(event, "Type"));
    int button = json::AsInt(json::Member(event, "Button"));
    look.down = json::AsString(json::Member(event, "Action")) == "down";
    switch (type) {
    case kEventKey:
    case kEventModifier: {
        const MacroKeyRow* row =
            type == kEventKey ? FindMacroKeyByUsage(button) : FindMacroKeyByModifier(button);
        look.keyboard = true;
        if (row)
            look.text = MacroKeyNameKey(*row);
        else {
            look.text = std::to_string(button);
            look.translated = false;
        }
        break;
    }
    case kEventMouseButton:
        if (const MacroButtonRow* row = FindMacroButtonByBit(button))
            look.text = row->nameKey;
        else {
            look.text = std::to_string(button);
            look.translated = false;
        }
        break;
    default: // 4 and 5 moves; 2 and 3 are shown as they are
        look.move = true;
        look.translated = false;
        look.text = std::to_string(button);
        break;
    }
    return look;
}

void MacroEditor::Load(const Json::Value& events) {
    m_rows.clear();
    m_selected = -1;
    if (events.isArray()) {
        for (const Json::Value& event : events) {
            if (!event.isObject() || static_cast<int>(m_rows.size()) >= kMaxRows)
                continue;
            // The delay is clamped and written back into the event so that both hold the same
            // text: "70000" becomes "65535" and "-5" becomes "0".
            long delay = std::clamp<long>(EventDelay(json::Member(event, "Delay")), 0, kMaxDelay);
            MacroEditRow row{event, std::to_string(delay)};
            row.event["Delay"] = row.delay;
            m_rows.push_back(std::move(row));
        }
    }
    if (m_view) {
        m_view->RowsReset();
        m_view->SelectionChanged(-1);
    }
}

void MacroEditor::Select(int index) {
    if (index < 0 || index >= Count())
        index = -1;
    if (index == m_selected)
        return;
    m_selected = index;
    if (m_view)
        m_view->SelectionChanged(index);
}

void MacroEditor::SetDelayText(int row, const std::string& text) {
    if (row < 0 || row >= Count())
        return;
    // Only the delay text changes, unchecked; SaveRows passes it on as it is.
    m_rows[static_cast<size_t>(row)].delay = text;
}

std::vector<MacroRow> MacroEditor::SaveRows() const {
    std::vector<MacroRow> rows;
    rows.reserve(m_rows.size());
    for (const MacroEditRow& row : m_rows)
        rows.push_back({row.delay, json::StyledJsonText(row.event)});
    return rows;
}

// For example "5" gives 10 and true, "70000" gives 65535 and false, and text without digits parses
// as 0 and so gives 10 and true.
bool MacroEditor::SetFixedDelayText(const std::string& text) {
    long value = ParseDelayText(text);
    bool raised = value < kMinFixedDelay;
    m_fixedDelay = static_cast<int>(std::clamp<long>(value, kMinFixedDelay, kMaxDelay));
    return raised;
}

void MacroEditor::StartRecording(DelayMode mode, Placement placement, std::int64_t nowMs) {
    m_mode = mode;
    m_placement = placement;
    m_lastTick = nowMs;
    m_lastKey = 0;
    m_lastButton = 0;
}

bool MacroEditor::Record(const CapturedInput& input) {
    if (input.key) {
        // Repeats and a second press of the held key are dropped; releasing the held key clears it
        // so that it can be pressed again.
        if (input.autoRepeat)
            return false;
        if (input.pressed) {
            if (input.code == m_lastKey)
                return false;
            m_lastKey = input.code;
        } else if (input.code == m_lastKey) {
            m_lastKey = 0;
        }
    } else {
        // The same button event twice (one press seen by two sources).
        int button = input.code * 2 + (input.pressed ? 1 : 0);
        if (button == m_lastButton)
            return false;
        m_lastButton = button;
        if (input.code == kLinuxButtonLeft && input.onStopButton)
            return false;
    }
    Json::Value event = EventOf(input);
    if (event.isNull())
        return false;
    // Replacement only reacts to presses, so a release does not overwrite the row a second time.
    if (m_placement == Placement::Replace)
        return input.pressed && Replace(event);
    return Place(std::move(event), input.timeMs);
}

std::int64_t MacroEditor::MeasuredDelay(std::int64_t nowMs) {
    switch (m_mode) {
    case DelayMode::Record: {
        // Only Record mode advances the tick: events at 1000 and 71000 ms give 65535, and a time
        // earlier than the last tick gives 0.
        std::int64_t d = std::clamp<std::int64_t>(nowMs - m_lastTick, 0, kMaxDelay);
        m_lastTick = nowMs;
        return d;
    }
    case DelayMode::Constant:
        return m_fixedDelay;
    case DelayMode::Ignore:
        return 0;
    }
    return 0;
}

// A new row where the placement puts it; the measured delay goes to the row
// before it (a row's delay is the pause after its event).
bool MacroEditor::Place(Json::Value event, std::int64_t nowMs) {
    // In Record mode after StartRecording at 900, an event at 1000 ms becomes row 0 with delay 0;
    // one at 1250 ms becomes row 1, and row 0 gets 250.
    if (Count() >= kMaxRows)
        return false;
    std::int64_t d = MeasuredDelay(nowMs);
    int index = Count();
    if (m_placement == Placement::Before)
        index = m_selected < 0 ? 0 : m_selected;
    else if (m_placement == Placement::After)
        index = m_selected < 0 ? Count() : m_selected + 1;
    // The new row's own delay is the fixed delay in Constant mode when the list already has rows,
    // otherwise 0.
    long own = Count() == 0 || m_mode != DelayMode::Constant ? 0 : m_fixedDelay;
    bool only = Count() == 0;
    InsertRow(index, std::move(event), std::to_string(own));
    // The first placement in the editor's life, a placement into an empty list and an insertion at
    // index 0 leave every existing row's delay unchanged.
    if (!only && m_delayToPrevious && index > 0)
        SetRowDelay(index - 1, static_cast<long>(d));
    m_delayToPrevious = true;
    // Inserting before keeps the same row selected (now one further down);
    // inserting after selects the new row, so that the next event follows it.
    if (m_placement == Placement::After)
        Select(index);
    return true;
}

bool MacroEditor::Replace(const Json::Value& captured) {
    if (m_selected < 0)
        return false;
    Json::Value& event = m_rows[static_cast<size_t>(m_selected)].event;
    event["Type"] = captured["Type"];
    event["Button"] = captured["Button"];
    // The row keeps its own down or up action; only an event without one takes the captured
    // action.
    if (!event.isMember("Action"))
        event["Action"] = captured["Action"];
    if (m_view)
        m_view->RowChanged(m_selected);
    return true;
}

bool MacroEditor::InsertRow(int index, Json::Value event, const std::string& delay) {
    if (Count() >= kMaxRows)
        return false;
    index = std::clamp(index, 0, Count());
    event["Delay"] = delay;
    m_rows.insert(m_rows.begin() + index, MacroEditRow{std::move(event), delay});
    if (m_view)
        m_view->RowInserted(index);
    // A selected row at or after the insertion point moves down one, and the view is told of its
    // new index.
    if (m_selected >= index) {
        ++m_selected;
        if (m_view)
            m_view->SelectionChanged(m_selected);
    }
    return true;
}

void MacroEditor::SetRowDelay(int index, long delay) {
    MacroEditRow& row = m_rows[static_cast<size_t>(index)];
    row.delay = std::to_string(delay);
    row.event["Delay"] = row.delay;
    if (m_view)
        m_view->RowChanged(index);
}

bool MacroEditor::InsertButton(int bit, bool down) {
    if (!FindMacroButtonByBit(bit))
        return false;
    // With no selection the row goes after the first one, e.g. index 1 in a list of three; an
    // empty list takes it at 0.
    int index = Count() == 0 ? 0 : (m_selected < 0 ? 0 : m_selected) + 1;
    if (!InsertRow(index, MakeEvent(kEventMouseButton, bit, down), std::to_string(m_fixedDelay)))
        return false;
    Select(index);
    return true;
}

bool MacroEditor::InsertClick(int bit) {
    // Room for both rows is checked first so that a press is never inserted without its release.
    // The release lands after the press because InsertButton selects each new row.
    if (Count() + 2 > kMaxRows)
        return false;
    return InsertButton(bit, true) && InsertButton(bit, false);
}

bool MacroEditor::InsertMove(int direction, long distance) {
    if (direction < 0 || direction > 3)
        return false;
    // Directions map as 0 MoveX down, 1 MoveX up, 2 MoveY down, 3 MoveY up; a distance of 300
    // becomes 255 and -4 becomes 0.
    int type = direction < 2 ? kEventMoveX : kEventMoveY;
    bool down = direction == 0 || direction == 2; // left, up
    int amount = static_cast<int>(std::clamp<long>(distance, 0, kMaxMove));
    int index = Count() == 0 ? 0 : (m_selected < 0 ? 0 : m_selected) + 1;
    if (!InsertRow(index, MakeEvent(type, amount, down), std::to_string(m_fixedDelay)))
        return false;
    Select(index);
    return true;
}

bool MacroEditor::MoveTo(int to) {
    int from = m_selected;
    if (from < 0 || to < 0 || to >= Count() || to == from)
        return false;
    MacroEditRow row = std::move(m_rows[static_cast<size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(row));
    // The view hears a removal at the old index and an insertion at the new one, then Select
    // reports the new selection.
    m_selected = -1;
    if (m_view) {
        m_view->RowRemoved(from);
        m_view->RowInserted(to);
    }
    Select(to);
    return true;
}

bool MacroEditor::MoveUp() {
    // With row 0 or no row selected the target is negative and MoveTo refuses.
    return MoveTo(m_selected - 1);
}

bool MacroEditor::MoveDown() {
    return m_selected >= 0 && MoveTo(m_selected + 1);
}

bool MacroEditor::MoveTop() {
    return MoveTo(0);
}

bool MacroEditor::MoveBottom() {
    return m_selected >= 0 && MoveTo(Count() - 1);
}

bool MacroEditor::DeleteSelected() {
    int index = m_selected;
    if (index < 0)
        return false;
    m_rows.erase(m_rows.begin() + index);
    m_selected = -1;
    if (m_view) {
        m_view->RowRemoved(index);
        m_view->SelectionChanged(-1);
    }
    return true;
}

bool MacroEditor::DeleteAll() {
    if (m_rows.empty())
        return false;
    m_rows.clear();
    m_selected = -1;
    if (m_view) {
        m_view->RowsReset();
        m_view->SelectionChanged(-1);
    }
    return true;
}

} // namespace zorvek::profiles
