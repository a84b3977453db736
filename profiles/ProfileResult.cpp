/*
 * Maps list operation results and load notices to an English sentence for the command line and to
 * a language key for the window. It also turns file read states and save return values into
 * ListResult. A result indexes kRows by its enum value, and the static_asserts keep the table as
 * long as the enum and in step with the name limit the texts quote. Values outside the table get
 * fixed fallbacks instead of indexing past it.
 */
#include "profiles/ProfileResult.h"

#include "profiles/EntryNames.h"

namespace zorvek::profiles {

using json::FileState;
using json::kSaveTooLarge;
namespace {

// The key is null only for the kDone row, which has no message to show.
struct ResultRow {
    const char* text;
    const char* key;
};

// In the order of ListResult.
constexpr ResultRow kRows[] = {
    {"done", nullptr},
    {"the limit of 50 entries is reached", "message_text_30"},
    {"the name is already in use", "message_text_5"},
    {"the name is blank", "message_text_25"},
    {"no such entry", "data_no_entry_text"},
    {"the last profile cannot be deleted", "data_last_profile_text"},
    {"the file is missing or not of the expected shape", "data_bad_file_text"},
    {"the entry's identifier is not a plain file name", "data_bad_id_text"},
    {"a file could not be written", "data_write_failed_text"},
    {"the file cannot be read; it is left as it is", "data_unreadable_text"},
    {"the path is not a regular file; it is left as it is", "data_not_regular_text"},
    {"the file is, or would be, larger than the program reads back (16 MiB)",
     "data_too_large_text"},
    {"the name is longer than 64 characters", "data_name_too_long_text"},
};
// Adding an enumerator after kNameTooLong without adding its row here stops the build.
static_assert(sizeof kRows / sizeof kRows[0] ==
              static_cast<unsigned>(ListResult::kNameTooLong) + 1);
static_assert(kMaxNameLength == 64, "the texts above name the limit");

// Returns null for a value past the table, such as an integer cast to ListResult.
const ResultRow* Row(ListResult result) {
    auto index = static_cast<unsigned>(result);
    return index < sizeof kRows / sizeof kRows[0] ? &kRows[index] : nullptr;
}

} // namespace

const char* ListResultText(ListResult result) {
    const ResultRow* row = Row(result);
    return row != nullptr ? row->text : "unknown result";
}

const char* ListResultKey(ListResult result) {
    const ResultRow* row = Row(result);
    // kDone yields its row's null key; an out-of-range value falls back to the write-failure
    // message.
    return row != nullptr ? row->key : "data_write_failed_text";
}

std::string NoticeText(const ListNotice& notice) {
    switch (notice.kind) {
    case ListNotice::kListRepaired:
        return "the list could not be read as it was and has been rebuilt from the files found; "
               "the old list is kept as " +
               notice.subject;
    case ListNotice::kListDamaged:
        return notice.subject +
               " cannot be read as a list: shown are the files found; the next change rebuilds "
               "the list and keeps the old one as .broken";
    case ListNotice::kDuplicateId:
        return "the entry '" + notice.subject +
               "' shared its file with an earlier entry; it now has a copy of its own";
    case ListNotice::kRefusedId:
        return "refused identifier '" + notice.subject + "'";
    }
    // Reached only for a kind value outside the four enumerators; the subject alone is shown.
    return notice.subject;
}

const char* NoticeKey(ListNotice::Kind kind) {
    switch (kind) {
    case ListNotice::kListRepaired:
        return "data_list_repaired_text";
    case ListNotice::kListDamaged:
        return "data_list_damaged_text";
    case ListNotice::kDuplicateId:
        return "data_duplicate_id_text";
    case ListNotice::kRefusedId:
        return "data_refused_id_text";
    }
    return "data_list_repaired_text";
}

ListResult ReadRefusal(FileState state) {
    switch (state) {
    case FileState::kNotRegular:
        return ListResult::kNotRegular;
    case FileState::kUnreadable:
        return ListResult::kUnreadable;
    case FileState::kTooLarge:
        return ListResult::kTooLarge;
    // A missing file and any other state not listed above become kBadFile.
    default:
        return ListResult::kBadFile;
    }
}

// 0 means saved and kSaveTooLarge means too large; any other value counts as a failed write.
ListResult SaveResult(int saved) {
    return saved == 0               ? ListResult::kDone
           : saved == kSaveTooLarge ? ListResult::kTooLarge
                                    : ListResult::kWriteFailed;
}

} // namespace zorvek::profiles
