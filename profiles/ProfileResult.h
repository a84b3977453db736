#pragma once

#include "common/JsonFile.h"

#include <string>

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
    kUnreadable,  // a file exists but cannot be read; it is left as it is
    kNotRegular,  // a folder or other non-file stands where a file belongs
    kTooLarge,    // a file is, or would be, larger than the program reads back
    kNameTooLong, // a name longer than kMaxNameLength characters
};

// A short English reason for the command line.
const char* ListResultText(ListResult result);

// The interface language key of the message the window shows for a
// refusal; null for kDone.
const char* ListResultKey(ListResult result);

// What loading a profile or macro list found and did beyond the ordinary,
// for the user to hear (the command line prints it on stderr, the window
// shows it once).
struct ListNotice {
    enum Kind : int {
        kListRepaired, // a damaged list was rebuilt; subject: the copy kept of it
        kListDamaged,  // (reading only) a damaged list; subject: the list file
        kDuplicateId,  // an entry shared its file with another; subject: its name
        kRefusedId,    // an identifier that is no plain file name; subject: it
    };
    Kind kind;
    std::string subject;
};

// A sentence in English for the command line.
std::string NoticeText(const ListNotice& notice);

// The language key of the notice; its text holds "%s" for the subject.
const char* NoticeKey(ListNotice::Kind kind);

// The refusal for a file that had to be read and was found in state (a
// missing file is kBadFile).
ListResult ReadRefusal(json::FileState state);

// The result of a SaveJsonFile or WriteFileAtomically return value.
ListResult SaveResult(int saved);

} // namespace zorvek::profiles
