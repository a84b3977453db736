#pragma once

// Result codes of device operations, shared by the link and the device
// objects above it. Every command of CDeviceLink returns one of these.
namespace zorvek::link {

inline constexpr int kResultOk = 1; // success
inline constexpr int kResultNoAnswer =
    0; // link not open, or the read timed out, failed or was aborted
inline constexpr int kResultNotWritten = -1; // the request was not written
inline constexpr int kResultWirelessAbsent =
    -101; // the receiver answered that the wireless device is absent
inline constexpr int kResultRejected = -102; // the device answered status 0xFF
inline constexpr int kResultFailed = -103;   // the device answered status 0xFE
inline constexpr int kResultBadBank = -201;  // key-table write with a non-zero bank
// The write was queued to the device's writer thread; its result comes later.
inline constexpr int kResultPending = 2;

// What a result code means, from one table so that zorvekctl and the window
// say the same: a short English meaning for command-line output and logs,
// and the interface language key whose text says it in the window (the
// English text is the meaning itself). Never null; an unknown code reads
// "unknown result" with its own key.
const char* ResultMeaning(int code);
const char* ResultKey(int code);

} // namespace zorvek::link
