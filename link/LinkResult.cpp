#include "link/LinkResult.h"

namespace zorvek::link {

const char* ResultMeaning(int code) {
    switch (code) {
    case kResultOk:
        return "success";
    case kResultNoAnswer:
        return "link not open, or no answer (timeout, failure or abort)";
    case kResultNotWritten:
        return "request not written";
    case kResultWirelessAbsent:
        return "the receiver reports the wireless device absent";
    case kResultRejected:
        return "the device rejected the request (status 0xFF)";
    case kResultFailed:
        return "the device failed the request (status 0xFE)";
    case kResultBadBank:
        return "key-table write with a non-zero bank";
    default:
        return "unknown result";
    }
}

} // namespace zorvek::link
