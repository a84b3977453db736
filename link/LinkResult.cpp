/*
 * Turns result codes into an English meaning and a text key by a linear search of a fixed table. A
 * code missing from the table gets the "unknown result" row.
 */
#include "link/LinkResult.h"

namespace zorvek::link {
namespace {

struct ResultRow {
    int code;
    const char* meaning;
    const char* key;
};

constexpr ResultRow kRows[] = {
    {kResultOk, "success", "device_result_ok_text"},
    {kResultNoAnswer, "the device did not answer (it is not connected, or no answer came in time)",
     "device_result_no_answer_text"},
    {kResultNotWritten, "the request could not be sent to the device",
     "device_result_not_written_text"},
    {kResultWirelessAbsent,
     "the receiver reports the wireless device absent (switched off or out of range)",
     "device_result_absent_text"},
    {kResultRejected, "the device rejected the request (status 0xFF)",
     "device_result_rejected_text"},
    {kResultFailed, "the device failed the request (status 0xFE)", "device_result_failed_text"},
    {kResultBadBank, "a key table is written to bank 0 only", "device_result_bad_bank_text"},
    // Not a failure: the window is told the result once the write is made.
    {kResultPending, "the write is on its way to the device", "device_result_pending_text"},
};
constexpr ResultRow kUnknown = {0, "unknown result", "device_result_unknown_text"};

// The returned row lives in static storage, so the strings handed out stay valid for the program's
// lifetime.
const ResultRow& Row(int code) {
    for (const ResultRow& row : kRows)
        if (row.code == code)
            return row;
    return kUnknown;
}

} // namespace

// ResultMeaning and ResultKey use the same lookup, so for any code they come from one row.
const char* ResultMeaning(int code) {
    return Row(code).meaning;
}

const char* ResultKey(int code) {
    return Row(code).key;
}

} // namespace zorvek::link
