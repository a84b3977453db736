#pragma once

// Results of profile and macro list operations. Each refusal names the
// message the interface shows for it; the command line prints a reason.
namespace zorvek::profiles {

enum class ListResult : int {
    kDone = 0,
    kLimit,       // 50 entries exist ("message_text_30")
    kNameInUse,   // another entry has the name ("message_text_5")
    kBlankName,   // empty or white space only ("message_text_25")
    kNoSelection, // no entry selected or index out of range
    kLastEntry,   // the last profile cannot be deleted
    kBadFile,     // a file to read is missing or of the wrong shape
    kBadId,       // an identifier read from a file could name a path elsewhere
    kWriteFailed, // a file could not be written; the old files are intact
};

// A short English reason for the command line.
const char* ListResultText(ListResult result);

} // namespace zorvek::profiles
