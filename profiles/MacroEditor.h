#pragma once

#include "profiles/CMacroList.h"

#include <cstdint>
#include <json/json.h>
#include <string>
#include <vector>

namespace zorvek::profiles {

// How a recorded event's delay is measured.
enum class DelayMode {
    Record = 1,   // the time since the previous recorded event (at most 65535 ms)
    Constant = 2, // the fixed delay
    Ignore = 3,   // none
};

// Where recorded events go.
enum class Placement {
    Append,  // at the end
    Before,  // before the selected row
    After,   // after the selected row
    Replace, // the key or button of the selected row
};

// One key or mouse button event captured while recording.
struct CapturedInput {
    bool key = true; // false: a mouse button
    bool pressed = true;
    int code = 0;              // evdev KEY_* or BTN_*
    std::int64_t timeMs = 0;   // monotonic milliseconds
    bool autoRepeat = false;   // a repeat the keyboard made of a held key
    bool onStopButton = false; // a pointer event over the button that stops the recording
};

// One row of the event list: its event object and its delay field.
struct MacroEditRow {
    Json::Value event;
    std::string delay;
};

// How a row shows its event.
struct MacroRowLook {
    std::string text;       // a language key, or the distance of a move in decimal
    bool translated = true; // false: text is shown as it is (a move's distance)
    bool down = false;      // "down" style, else "up"
    bool keyboard = false;  // keyboard style, else mouse style
    bool move = false;      // a move: the text style as well
};
MacroRowLook DescribeEvent(const Json::Value& event);

// Told of every change of the rows, so that a list shows them.
class IMacroRowsView {
public:
    virtual ~IMacroRowsView() = default;
    virtual void RowsReset() = 0; // every row is new
    virtual void RowInserted(int index) = 0;
    virtual void RowRemoved(int index) = 0;
    virtual void RowChanged(int index) = 0; // its event or its delay
    virtual void SelectionChanged(int index) = 0;
};

// The working copy of one macro's events while the user records and edits
// them: recording with the three delay modes into any place of the list,
// mouse buttons and moves inserted by hand, rows moved and deleted. No
// operation lets the list grow past kMaxRows. Saved through CMacroList.
// Not thread-safe (the user-interface thread).
class MacroEditor {
public:
    static constexpr int kMaxRows = CMacroList::kMaxEvents;
    static constexpr int kMinFixedDelay = 10;
    static constexpr int kMaxDelay = 65535;
    static constexpr int kMaxMove = 255;

    void SetView(IMacroRowsView* view) { m_view = view; }

    // Rows from saved events (elements that are not objects are left out,
    // at most kMaxRows); no selection.
    void Load(const Json::Value& events);
    const std::vector<MacroEditRow>& Rows() const { return m_rows; }
    int Count() const { return static_cast<int>(m_rows.size()); }
    int Selected() const { return m_selected; }
    // -1 or an index out of range: none.
    void Select(int index);
    // The delay field of a row as the user typed it.
    void SetDelayText(int row, const std::string& text);
    // The rows in the form CMacroList::SaveMacro takes.
    std::vector<MacroRow> SaveRows() const;

    // The fixed delay from its field's text: at most kMaxDelay; below
    // kMinFixedDelay it becomes kMinFixedDelay and true is returned (the
    // user is told).
    bool SetFixedDelayText(const std::string& text);
    int FixedDelay() const { return m_fixedDelay; }

    // A recording starts: the delay mode, where events go, the time now.
    // The filters of repeated keys and buttons start afresh.
    void StartRecording(DelayMode mode, Placement placement, std::int64_t nowMs);
    DelayMode Mode() const { return m_mode; }
    Placement Where() const { return m_placement; }
    // One captured event: true when it changed a row. Dropped: keys and
    // buttons macros cannot hold, key repeats, a button event equal to the
    // last one, the left button over the stop button, and events past
    // kMaxRows. A replacement takes a key or button press and keeps the
    // row's action.
    bool Record(const CapturedInput& input);

    // Inserted after the selected row (after the first when none is
    // selected, at the start of an empty list), with the fixed delay; the
    // new row is selected. bit: the button bit of a type 1 event.
    bool InsertButton(int bit, bool down);
    bool InsertClick(int bit);
    // direction 0 left, 1 right, 2 up, 3 down; the distance is clamped to
    // 0..kMaxMove.
    bool InsertMove(int direction, long distance);

    // The selected row one up, one down, first, last (the selection
    // follows); delete it; delete every row.
    bool MoveUp();
    bool MoveDown();
    bool MoveTop();
    bool MoveBottom();
    bool DeleteSelected();
    bool DeleteAll();

private:
    bool Place(Json::Value event, std::int64_t nowMs);
    bool Replace(const Json::Value& captured);
    bool InsertRow(int index, Json::Value event, const std::string& delay);
    void SetRowDelay(int index, long delay);
    bool MoveTo(int to);
    std::int64_t MeasuredDelay(std::int64_t nowMs);

    std::vector<MacroEditRow> m_rows;
    int m_selected = -1;
    IMacroRowsView* m_view = nullptr;

    DelayMode m_mode = DelayMode::Record;
    Placement m_placement = Placement::Append;
    int m_fixedDelay = kMinFixedDelay;
    std::int64_t m_lastTick = 0;
    bool m_delayToPrevious = false; // a measured delay goes to the row before a new one
    int m_lastKey = 0;              // the key held down (repeats are dropped)
    int m_lastButton = 0;           // the last button event: code × 2 + pressed
};

} // namespace zorvek::profiles
