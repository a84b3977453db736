/*
 * Tests the macro key table, the macro editor, the descriptions of saved events, and the text form
 * of macros. Key and Button build captured inputs for keys and mouse buttons. Shown renders the
 * editor's rows as "type:button action delay", using the event's Type, Button, Action and the
 * row's delay text. Shown also checks that each row's delay text matches its event's Delay field.
 * A recording starts with StartRecording, which takes a delay mode, a placement and a start time.
 * Record then returns whether the input added or changed a row; Load, the Insert calls and the
 * Move calls edit the rows directly.
 */
#include "profiles/MacroEditor.h"

#include "common/JsonFile.h"
#include "profiles/MacroKeyTable.h"
#include "profiles/MacroText.h"

#include <gtest/gtest.h>
#include <set>

using namespace zorvek::profiles;
using zorvek::json::ParseJsonText;

namespace {

// Key codes whose presses show in the rows below as keyboard usages: kA as 4, kB as 5 and kC as 6.
constexpr int kA = 30, kB = 48, kC = 46, kD = 32;

// Builds a key input (first field true) or a mouse button input (false). The time is in the unit
// of StartRecording's start time, and delays are differences of times: 1250 - 1000 = 250.
CapturedInput Key(int code, bool pressed, std::int64_t t = 0) {
    return {true, pressed, code, t};
}
CapturedInput Button(int code, bool pressed, std::int64_t t = 0) {
    return {false, pressed, code, t};
}

// "10:4 down 250" for each row: type, button, action, delay field.
std::vector<std::string> Shown(const MacroEditor& editor) {
    std::vector<std::string> out;
    for (const MacroEditRow& row : editor.Rows()) {
        out.push_back(std::to_string(row.event["Type"].asInt()) + ":" +
                      std::to_string(row.event["Button"].asInt()) + " " +
                      row.event["Action"].asString() + " " + row.delay);
        EXPECT_EQ(row.event["Delay"].asString(), row.delay) << "field and event agree";
    }
    return out;
}

using Rows = std::vector<std::string>;

} // namespace

// Modifier keys map to one modifier bit with usage 0, and other keys to a usage with modifier 0.
// The checks below key each row to the set of its group: bits for modifiers and usages for the
// rest.
TEST(MacroKeyTable, KeysAndButtonsMapAsTheDevicesStoreThem) {
    struct Case {
        int code;
        int modifier, usage;
        const char* name;
    } cases[] = {
        {29, 1, 0, "LCtrl"},      {97, 16, 0, "RCtrl"},     {125, 8, 0, "LWin"},
        {100, 64, 0, "RAlt"},     {30, 0, 4, "A"},          {44, 0, 29, "Z"},
        {11, 0, 39, "0"},         {96, 0, 88, "Num Enter"}, {28, 0, 40, "Enter"},
        {43, 0, 49, "xiegang"},   {86, 0, 100, "K45"},      {127, 0, 101, "App"},
        {99, 0, 70, "Print Scr"}, {119, 0, 72, "Pause"},    {122, 0, 144, "K151"},
    };
    for (const Case& c : cases) {
        const MacroKeyRow* row = FindMacroKey(c.code);
        ASSERT_NE(row, nullptr) << c.code;
        EXPECT_EQ(row->modifier, c.modifier) << c.name;
        EXPECT_EQ(row->usage, c.usage) << c.name;
        EXPECT_STREQ(row->name, c.name);
    }
    EXPECT_EQ(FindMacroKey(113), nullptr) << "mute is no macro key";
    // Each code, usage, modifier bit and name once.
    std::set<int> codes, usages, bits;
    std::set<std::string> names;
    for (const MacroKeyRow& row : MacroKeyRows()) {
        EXPECT_TRUE(codes.insert(row.code).second) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_TRUE((row.modifier ? bits.insert(row.modifier) : usages.insert(row.usage)).second)
            << row.name;
        EXPECT_EQ(FindMacroKey(row.code), &row);
    }
    // Exactly eight distinct modifier bits; mouse codes 0x110 to 0x114 map to the button bits 1,
    // 2, 4, 8 and 16.
    EXPECT_EQ(bits.size(), 8u);
    int bits16[][2] = {{0x110, 1}, {0x111, 2}, {0x112, 4}, {0x113, 8}, {0x114, 16}};
    for (auto [code, bit] : bits16) {
        ASSERT_NE(FindMacroButton(code), nullptr);
        EXPECT_EQ(FindMacroButton(code)->bit, bit);
    }
    EXPECT_TRUE(IsLockKey(58) && IsLockKey(69) && IsLockKey(70) && !IsLockKey(kA));
}

// A second press of a key that is already down is rejected, and so is an auto-repeat press. Only
// the release adds the up row. Right Ctrl becomes a type 9 row with its modifier bit 16 as the
// button, while ordinary keys become type 10 rows with their usage. Code 113 has no table row and
// is refused.
TEST(MacroEditor, HeldKeyGivesOneDownAndOneUpRow) {
    MacroEditor editor;
    editor.StartRecording(DelayMode::Ignore, Placement::Append, 0);
    EXPECT_TRUE(editor.Record(Key(kA, true)));
    EXPECT_FALSE(editor.Record(Key(kA, true)));
    CapturedInput repeat = Key(kA, true);
    repeat.autoRepeat = true;
    EXPECT_FALSE(editor.Record(repeat));
    EXPECT_TRUE(editor.Record(Key(kA, false)));
    EXPECT_TRUE(editor.Record(Key(97, true))); // right Ctrl
    EXPECT_FALSE(editor.Record(Key(113, true))) << "a key macros cannot hold";
    EXPECT_EQ(Shown(editor), (Rows{"10:4 down 0", "10:4 up 0", "9:16 down 0"}));
}

// Each row's delay is the pause before the next event. In Record mode these are 1250 - 1000 = 250,
// then 1500 - 1250 = 250, then 71500 - 1500 = 70000, which is clamped to 65535; the last row gets
// 0. Constant mode gives every row, the last one included, the fixed 40, and Ignore gives 0.
TEST(MacroEditor, DelayModesGiveEachRowThePauseAfterIt) {
    struct Case {
        DelayMode mode;
        Rows rows;
    } cases[] = {
        {DelayMode::Record, {"10:4 down 250", "10:4 up 250", "10:5 down 65535", "10:5 up 0"}},
        {DelayMode::Constant, {"10:4 down 40", "10:4 up 40", "10:5 down 40", "10:5 up 40"}},
        {DelayMode::Ignore, {"10:4 down 0", "10:4 up 0", "10:5 down 0", "10:5 up 0"}},
    };
    for (const Case& c : cases) {
        MacroEditor editor;
        editor.SetFixedDelayText("40");
        editor.StartRecording(c.mode, Placement::Append, 1000);
        editor.Record(Key(kA, true, 1000));
        editor.Record(Key(kA, false, 1250));
        editor.Record(Key(kB, true, 1500));
        editor.Record(Key(kB, false, 1500 + 70000)); // a pause longer than a delay holds
        EXPECT_EQ(Shown(editor), c.rows) << static_cast<int>(c.mode);
    }
}

// Inserting before row 1 (the A release) gives the row ahead of the insertion its pause from the
// recording's start to the first press: 1030 - 1000 = 30. B's press gets 1050 - 1030 = 20 and B's
// release 0. The A release moves to index 2 and stays selected.
TEST(MacroEditor, InsertionsGoBeforeOrAfterTheSelectedRowOrReplaceIt) {
    MacroEditor editor;
    editor.StartRecording(DelayMode::Record, Placement::Append, 0);
    editor.Record(Key(kA, true, 0));
    editor.Record(Key(kA, false, 100));
    editor.Select(1);

    editor.StartRecording(DelayMode::Record, Placement::Before, 1000);
    editor.Record(Key(kB, true, 1030));
    EXPECT_EQ(editor.Selected(), 2) << "the same row stays selected";
    editor.Record(Key(kB, false, 1050));
    EXPECT_EQ(Shown(editor), (Rows{"10:4 down 30", "10:5 down 20", "10:5 up 0", "10:4 up 0"}));

    editor.Select(0);
    editor.StartRecording(DelayMode::Ignore, Placement::After, 2000);
    editor.Record(Key(kC, true, 2000));
    editor.Record(Key(kC, false, 2000));
    EXPECT_EQ(editor.Selected(), 2) << "the new row is selected, the next one follows it";
    EXPECT_EQ(Shown(editor)[1], "10:6 down 0");
    EXPECT_EQ(Shown(editor)[2], "10:6 up 0");

    // The replacement takes the press, keeps the row's action and delay.
    editor.Select(3);
    editor.StartRecording(DelayMode::Ignore, Placement::Replace, 3000);
    EXPECT_TRUE(editor.Record(Button(0x111, true)));
    EXPECT_FALSE(editor.Record(Button(0x111, false)));
    EXPECT_EQ(Shown(editor)[3], "1:2 down 20");
    EXPECT_EQ(editor.Count(), 6);
}

// The filter rejects an input only when both the button and the action repeat: back (bit 8) and
// forward (bit 16) presses both count. The click flagged onStopButton is never recorded.
TEST(MacroEditor, ButtonFilterComparesButtonAndActionAndStartsAfreshEachRecording) {
    MacroEditor editor;
    editor.StartRecording(DelayMode::Ignore, Placement::Append, 0);
    EXPECT_TRUE(editor.Record(Button(0x113, true)));  // back
    EXPECT_TRUE(editor.Record(Button(0x114, true)));  // forward: another extra button
    EXPECT_FALSE(editor.Record(Button(0x114, true))); // the same event twice
    CapturedInput stop = Button(0x110, true);
    stop.onStopButton = true;
    EXPECT_FALSE(editor.Record(stop)) << "the click that stops the recording";
    EXPECT_EQ(Shown(editor), (Rows{"1:8 down 0", "1:16 down 0"}));

    editor.StartRecording(DelayMode::Ignore, Placement::Append, 0);
    EXPECT_TRUE(editor.Record(Button(0x114, true))) << "nothing carried over";
}

// 3999 rows leave room for one. A click needs two rows and is refused, while a key press takes the
// last row and its release is refused. Loading 4001 events keeps only 4000.
TEST(MacroEditor, NoOperationGrowsTheListPast4000Rows) {
    Json::Value events(Json::arrayValue);
    for (int i = 0; i < 3999; ++i)
        events.append(
            ParseJsonText(R"({"Type": 10, "Button": 4, "Action": "down", "Delay": "1"})"));
    MacroEditor editor;
    editor.Load(events);
    EXPECT_FALSE(editor.InsertClick(1)) << "a click needs two rows";
    editor.StartRecording(DelayMode::Ignore, Placement::Append, 0);
    EXPECT_TRUE(editor.Record(Key(kD, true)));
    EXPECT_FALSE(editor.Record(Key(kD, false)));
    EXPECT_FALSE(editor.InsertMove(0, 5));
    EXPECT_FALSE(editor.InsertButton(1, true));
    EXPECT_EQ(editor.Count(), 4000);
    events.append(events[0]);
    events.append(events[0]);
    editor.Load(events);
    EXPECT_EQ(editor.Count(), 4000);
}

// Direction 0 makes a type 4 row, and its distance 300 is clamped to 255. Direction 3 makes a type
// 5 up row, and its distance -4 is clamped to 0. A click adds a down row and an up row for button
// bit 4, and 3 is no single bit. Each insertion selects its last row, so index 3 is selected.
TEST(MacroEditor, MouseInsertionsAndMovesFollowTheSelection) {
    MacroEditor editor;
    editor.SetFixedDelayText("25");
    EXPECT_TRUE(editor.InsertMove(0, 300)); // clamped, not cut to its low bits
    EXPECT_TRUE(editor.InsertMove(3, -4));
    EXPECT_TRUE(editor.InsertClick(4));
    EXPECT_FALSE(editor.InsertButton(3, true)) << "no such button bit";
    EXPECT_EQ(Shown(editor), (Rows{"4:255 down 25", "5:0 up 25", "1:4 down 25", "1:4 up 25"}));
    EXPECT_EQ(editor.Selected(), 3);

    // Each move carries the selected row and the selection follows it. MoveTop puts the click's up
    // row first, MoveDown then swaps it with the next row, and MoveBottom followed by MoveUp
    // leaves it just above the click's down row.
    EXPECT_FALSE(editor.MoveDown()) << "the last row";
    EXPECT_TRUE(editor.MoveTop());
    EXPECT_EQ(editor.Selected(), 0);
    EXPECT_TRUE(editor.MoveDown());
    EXPECT_EQ(Shown(editor)[1], "1:4 up 25");
    EXPECT_TRUE(editor.MoveBottom());
    EXPECT_TRUE(editor.MoveUp());
    EXPECT_EQ(Shown(editor), (Rows{"4:255 down 25", "5:0 up 25", "1:4 up 25", "1:4 down 25"}));
    EXPECT_TRUE(editor.DeleteSelected());
    EXPECT_EQ(editor.Selected(), -1);
    EXPECT_FALSE(editor.MoveUp() || editor.DeleteSelected()) << "nothing without a selection";
    EXPECT_TRUE(editor.DeleteAll());
    EXPECT_EQ(editor.Count(), 0);
}

// Text below 10, or empty text, gives 10 and returns true so the caller can say so. Above 65535 is
// clamped to 65535 without being reported.
TEST(MacroEditor, FixedDelayIsBoundedAndASmallOneIsTold) {
    struct Case {
        const char* text;
        int value;
        bool told;
    } cases[] = {{"5", 10, true}, {"70000", 65535, false}, {"40", 40, false}, {"", 10, true}};
    for (const Case& c : cases) {
        MacroEditor editor;
        EXPECT_EQ(editor.SetFixedDelayText(c.text), c.told) << c.text;
        EXPECT_EQ(editor.FixedDelay(), c.value) << c.text;
    }
}

// Type 10 rows are named by their usage, type 9 rows by their modifier bit, and type 1 rows by
// their button bit. Move types 3 and 4 show their distance as a bare number. down is true only for
// Action "down".
TEST(MacroEditor, RowsOfSavedEventsShowEveryType) {
    struct Case {
        const char* event;
        const char* text;
        bool keyboard, move, down;
    } cases[] = {
        {R"({"Type": 10, "Button": 88, "Action": "down"})", "keyboard_key_Num Enter", true, false,
         true},
        {R"({"Type": 9, "Button": 16, "Action": "up"})", "keyboard_key_RCtrl", true, false, false},
        {R"({"Type": 1, "Button": 8, "Action": "down"})", "mouse_key_back", false, false, true},
        {R"({"Type": 4, "Button": 12, "Action": "down"})", "12", false, true, true},
        {R"({"Type": 3, "Button": 7, "Action": "x"})", "7", false, true, false},
    };
    for (const Case& c : cases) {
        MacroRowLook look = DescribeEvent(ParseJsonText(c.event));
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.keyboard, c.keyboard) << c.event;
        EXPECT_EQ(look.move, c.move) << c.event;
        EXPECT_EQ(look.down, c.down) << c.event;
    }
    MacroEditor editor;
    // Loading clamps a number Delay of 70000 to the text "65535" and skips the null entry.
    editor.Load(ParseJsonText(R"([{"Type": 1, "Button": 1, "Action": "down", "Delay": 70000},
                                   null, {"Type": 1, "Button": 1, "Action": "up", "Delay": "3"}])"));
    EXPECT_EQ(Shown(editor), (Rows{"1:1 down 65535", "1:1 up 3"}));
}

// Ten lines give eleven events, because "click left 20" expands to a press with delay 0 and a
// release with delay 20, for button bit 1. Key names use underscores for spaces ("Num_Enter").
// "move left" gives a type 4 down event with its distance as the button, and "move down" a type 5
// up event. Formatting the events gives back exactly the same text.
TEST(MacroText, EveryKindOfEventHasALineAndReadsBack) {
    const std::string text = "down A 30\n"
                             "up A 0\n"
                             "down RCtrl 5\n"
                             "up Num_Enter 65535\n"
                             "click left 20\n"
                             "down mouse-back 7\n"
                             "up mouse-back 0\n"
                             "move left 5 10\n"
                             "move down 255 0\n"
                             "event 2 9 up 4\n";
    Json::Value events;
    std::string error;
    ASSERT_TRUE(ParseMacroText(text, events, error)) << error;
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events[0],
              ParseJsonText(R"({"Type": 10, "Button": 4, "Action": "down", "Delay": "30"})"));
    EXPECT_EQ(events[2]["Type"].asInt(), 9);
    EXPECT_EQ(events[2]["Button"].asInt(), 16);
    EXPECT_EQ(events[4],
              ParseJsonText(R"({"Type": 1, "Button": 1, "Action": "down", "Delay": "0"})"));
    EXPECT_EQ(events[5]["Delay"].asString(), "20");
    EXPECT_EQ(events[8],
              ParseJsonText(R"({"Type": 4, "Button": 5, "Action": "down", "Delay": "10"})"));
    EXPECT_EQ(events[9]["Type"].asInt(), 5);
    EXPECT_EQ(events[9]["Action"].asString(), "up");
    EXPECT_EQ(FormatMacroText(events), text);

    // Case, blank lines, comments and a missing delay.
    ASSERT_TRUE(
        ParseMacroText("  # a comment\n\nDOWN page_up\nup Page_Up 3 # done\n", events, error));
    EXPECT_EQ(FormatMacroText(events), "down Page_Up 0\nup Page_Up 3\n");
}

// Each error starts with "line N:", checked as a prefix with rfind at position 0, and a failed
// parse leaves no events.
TEST(MacroText, AWrongLineIsNamedAndGivesNoEvents) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"down A 1\nhold A", "line 2: unknown word 'hold'"},
        {"down Mute", "line 1: unknown key 'Mute'"},
        {"down A 70000", "line 1: the delay must be 0 to 65535"},
        {"down A -1", "line 1: the delay must be 0 to 65535"},
        {"move left 256", "line 1: the distance must be 0 to 255"},
        {"click wheel", "line 1: expected 'click"},
        {"down mouse-side", "line 1: unknown mouse button"},
        {"event 7 1 down", "line 1: unknown event type 7"},
        {"up A 1 2", "line 1: expected 'up KEY [DELAY]'"},
    };
    for (const Case& c : cases) {
        Json::Value events;
        std::string error;
        EXPECT_FALSE(ParseMacroText(c.text, events, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(events.size(), 0u);
    }
    // Each click is two events, so 2000 clicks make exactly 4000 and the 2001st line is the one
    // that goes over the limit.
    std::string many;
    for (int i = 0; i < 2001; ++i)
        many += "click left\n";
    Json::Value events;
    std::string error;
    EXPECT_FALSE(ParseMacroText(many, events, error));
    EXPECT_EQ(error, "line 2001: more than 4000 events");
}
