/*
 * Carries the device's 64-byte command protocol over one of two HID channels, wired or receiver,
 * picked per transaction by the receiver-mode flag. Command methods build frames with BuildFrame.
 * SingleFrame sends one frame and Chunked splits a transfer into payload-sized frames, both
 * through LockedTransact, which takes the command or light lock before Exchange takes the transfer
 * lock around one write and up to two reads. Answers are matched by their command byte, then
 * judged by the status in byte 7. Mode, chunk size, block size, timeouts, the open flag and the
 * busy count are atomics read anew by each call, so setters apply from the next transaction.
 */
#include "link/CDeviceLink.h"

#include "common/Log.h"
#include "link/ScopedCount.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace zorvek::link {

namespace {

// Status values found in answer byte 7; any other value counts as success.
constexpr uint8_t kStatusRejected = 0xFF;
constexpr uint8_t kStatusFailed = 0xFE;
// Payload starts at byte 8, so at most 56 bytes fit in a 64-byte frame (8 + 56 = 64).
constexpr size_t kPayloadOffset = 8;
constexpr uint8_t kPayloadCapacity = 56;

// Writes title and the 64 bytes of frame as two lines of 32.
void TraceFrame(const char* title, const uint8_t* f) {
    // Returns before formatting anything when trace output is off; when on, f must point at 64
    // readable bytes.
    if (!log::Enabled(log::Level::Trace))
        return;
    log::Write(log::Level::Trace, "link", "%s", title);
    for (int half = 0; half < 2; ++half) {
        const uint8_t* b = f + half * 32;
        log::Write(log::Level::Trace, "link",
                   "%02x %02x %02x %02x   %02x %02x %02x %02x   %02x %02x %02x %02x   %02x %02x "
                   "%02x %02x  %02x %02x %02x %02x  %02x %02x %02x %02x  %02x %02x %02x %02x  "
                   "%02x %02x %02x %02x",
                   b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12],
                   b[13], b[14], b[15], b[16], b[17], b[18], b[19], b[20], b[21], b[22], b[23],
                   b[24], b[25], b[26], b[27], b[28], b[29], b[30], b[31]);
    }
}

// Called only on answers whose command byte matched the request, so byte 7 is the device's status
// for that request.
int StatusResult(const uint8_t* answer) {
    if (answer[7] == kStatusRejected)
        return kResultRejected;
    if (answer[7] == kStatusFailed)
        return kResultFailed;
    return kResultOk;
}

} // namespace

CDeviceLink::CDeviceLink(std::shared_ptr<HidBackend> backend)
    : m_wired(backend), m_receiver(backend) {}

CDeviceLink::~CDeviceLink() {
    m_wired.Close();
    m_receiver.Close();
}

// Any kind but kModeReceiver selects wired mode with 56-byte chunks; receiver mode uses 24-byte
// chunks.
void CDeviceLink::SetMode(int kind) {
    bool receiver = kind == kModeReceiver;
    m_receiverMode.store(receiver);
    m_maxChunk.store(receiver ? kReceiverChunk : kWiredChunk);
}

// Sizes up to 512 are stored, 0 included; with 0 the key-table transfers send no frame and report
// success.
bool CDeviceLink::SetBlockSize(uint16_t size) {
    if (size > kMaxBlockSize)
        return false;
    m_blockSize.store(size);
    return true;
}

// Exchange reads one of these at its start, so new timeouts apply from the next transaction
// onward.
void CDeviceLink::SetTimeouts(const LinkTimeouts& timeouts) {
    m_timeoutWired.store(timeouts.wired);
    m_timeoutReceiver.store(timeouts.receiver);
    m_timeoutQuietWired.store(timeouts.quietWired);
    m_timeoutQuietReceiver.store(timeouts.quietReceiver);
}

// Sums bytes 3..63 and keeps the low 16 bits; bytes 0-2 are left out because they hold the report
// id and the sum itself. Example: command 0x03, length 24, offset 0x0030 and no payload give 3 +
// 24 + 48 = 75, stored as 0x4B then 0x00.
uint16_t CDeviceLink::Checksum(const uint8_t* frame) {
    uint32_t sum = 0;
    for (size_t i = 3; i < kFrameSize; ++i)
        sum += frame[i];
    return static_cast<uint16_t>(sum & 0xFFFF);
}

void CDeviceLink::BuildFrame(uint8_t* frame, uint8_t command, uint8_t length, uint16_t offset,
                             const uint8_t* payload) {
    // Clearing first makes unused payload bytes and the status byte zero before the checksum
    // covers them.
    std::memset(frame, 0, kFrameSize);
    frame[0] = kCommandReportId;
    frame[3] = command;
    frame[4] = length;
    frame[5] = static_cast<uint8_t>(offset & 0xFF);
    frame[6] = static_cast<uint8_t>(offset >> 8);
    // The length byte keeps length as given, but at most 56 bytes are copied so the copy never
    // runs past byte 63.
    if (payload != nullptr)
        std::memcpy(frame + kPayloadOffset, payload, std::min(length, kPayloadCapacity));
    uint16_t sum = Checksum(frame);
    frame[1] = static_cast<uint8_t>(sum & 0xFF);
    frame[2] = static_cast<uint8_t>(sum >> 8);
}

int CDeviceLink::Exchange(const uint8_t* request, size_t requestLength, uint8_t* answer,
                          size_t answerLength, size_t& received, bool quiet) {
    // The busy count is raised for the whole call, early returns included, so a concurrent
    // StreamLight sees this exchange as traffic.
    ScopedCount busy(m_busy);
    received = 0;
    if (!IsOpen() || request == nullptr || answer == nullptr || answerLength == 0)
        return kResultNoAnswer;
    // No more than one frame is ever read into answer.
    answerLength = std::min(answerLength, kFrameSize);
    uint8_t frame[kFrameSize] = {};
    // Requests shorter than 64 bytes are zero-padded, longer ones cut to 64.
    std::memcpy(frame, request, std::min(requestLength, kFrameSize));
    if (!quiet)
        TraceFrame("命令", frame);

    const bool receiver = IsReceiverMode();
    CHidChannel& channel = receiver ? m_receiver : m_wired;
    // With the default timeouts a quiet receiver exchange waits 500 ms per write or read, a traced
    // one 5000 ms, and wired ones 1000 ms.
    const int timeout = receiver ? (quiet ? m_timeoutQuietReceiver : m_timeoutReceiver).load()
                                 : (quiet ? m_timeoutQuietWired : m_timeoutWired).load();
    // The transfer lock covers the write and its reads: the device answers
    // in order, so an answer can never be taken by another thread's request.
    std::lock_guard<std::mutex> transfer(m_transferLock);
    size_t sent = 0;
    if (!channel.WriteReport(frame, kFrameSize, sent, timeout))
        return kResultNotWritten;

    // One answer may be stale (left by an aborted exchange): one more read
    // is allowed. An answer that never matches is no answer.
    int result = kResultNoAnswer;
    // Example: the first read returns an answer to an earlier, aborted command 0x07 while this
    // request is 0x03, so the second read is taken and matched. Two foreign answers in a row end
    // with kResultNoAnswer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        size_t got = 0;
        // A read that fails or times out ends the wait at once, leaving the result at no answer.
        if (!channel.ReadReport(answer, answerLength, got, timeout))
            break;
        // received keeps the length of the last read, so after a mismatch it reports the foreign
        // answer's bytes.
        received = got;
        // got > 3 makes sure byte 3 was actually read before it is compared.
        if (got > 3 && answer[3] == frame[3]) {
            result = kResultOk;
            break;
        }
        // In receiver mode an answer carrying CMD_QUERY_WIRELESS to another command means the
        // wireless device is unreachable.
        if (receiver && got > 3 && answer[3] == CMD_QUERY_WIRELESS) {
            result = kResultWirelessAbsent;
            break;
        }
    }
    if (!quiet) {
        uint8_t copy[kFrameSize] = {};
        // Copied into a zeroed frame because TraceFrame reads 64 bytes while fewer may have
        // arrived.
        std::memcpy(copy, answer, std::min(received, kFrameSize));
        TraceFrame("返回", copy);
    }
    return result;
}

int CDeviceLink::Transact(const uint8_t* request, size_t requestLength, uint8_t* answer,
                          size_t answerLength, size_t& received) {
    return Exchange(request, requestLength, answer, answerLength, received, false);
}

int CDeviceLink::TransactQuiet(const uint8_t* request, size_t requestLength, uint8_t* answer,
                               size_t answerLength, size_t& received) {
    return Exchange(request, requestLength, answer, answerLength, received, true);
}

// The command or light lock is taken before the transfer lock inside Exchange; Lock::None takes
// only the transfer lock. The light and command locks are distinct, so lighting frames wait on
// command frames only at the transfer lock.
int CDeviceLink::LockedTransact(Lock lock, const uint8_t* request, uint8_t* answer, bool quiet) {
    size_t received = 0;
    if (lock == Lock::None)
        return Exchange(request, kFrameSize, answer, kFrameSize, received, quiet);
    std::lock_guard<std::mutex> guard(lock == Lock::Light ? m_lightLock : m_commandLock);
    return Exchange(request, kFrameSize, answer, kFrameSize, received, quiet);
}

// The status byte is judged only when an answer matched; otherwise the exchange result is returned
// as is.
int CDeviceLink::SingleFrame(uint8_t command, uint8_t length, uint16_t offset, uint8_t* answer) {
    uint8_t request[kFrameSize];
    BuildFrame(request, command, length, offset, nullptr);
    int result = LockedTransact(Lock::Command, request, answer, false);
    return result == kResultOk ? StatusResult(answer) : result;
}

// Splits total bytes into frames of at most chunk bytes, each addressed at base + k. Example:
// total 130 with chunk 56 sends lengths 56, 56, 18 at base, base + 56, base + 112. Reads copy each
// answer's payload to dst + k; the first failing frame ends the call, and earlier frames stay
// sent.
int CDeviceLink::Chunked(uint8_t command, Lock lock, uint32_t base, const uint8_t* src,
                         uint8_t* dst, size_t total, uint8_t chunk, bool quiet) {
    uint8_t request[kFrameSize];
    uint8_t answer[kFrameSize];
    for (size_t k = 0; k < total; k += chunk) {
        const uint8_t n = static_cast<uint8_t>(k + chunk < total ? chunk : total - k);
        BuildFrame(request, command, n, static_cast<uint16_t>(base + k),
                   src != nullptr ? src + k : nullptr);
        // A dropped chunk is skipped without error, so StreamLight can return OK having sent none
        // of its frames.
        if (command == CMD_STREAM_LIGHT && IsBusy()) {
            // Live lighting never queues behind other traffic.
            ZLOG_TRACE("link", "放弃灯光数据");
            continue;
        }
        // Zeroed per frame so bytes of the previous answer never show through a shorter one.
        std::memset(answer, 0, sizeof answer);
        int result = LockedTransact(lock, request, answer, quiet);
        if (result != kResultOk)
            return result;
        result = StatusResult(answer);
        if (result != kResultOk)
            return result;
        if (dst != nullptr)
            std::memcpy(dst + k, answer + kPayloadOffset, n);
    }
    return kResultOk;
}

int CDeviceLink::Begin() {
    uint8_t answer[kFrameSize] = {};
    return SingleFrame(CMD_BEGIN, 0, 0, answer);
}

int CDeviceLink::End() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    uint8_t answer[kFrameSize] = {};
    return SingleFrame(CMD_END, 0, 0, answer);
}

int CDeviceLink::LightControl() {
    uint8_t answer[kFrameSize] = {};
    return SingleFrame(CMD_LIGHT_CONTROL, 0, 0, answer);
}

int CDeviceLink::ReadPower(uint8_t* dst, uint8_t length, uint16_t offset) {
    // Lengths over 56 are refused before any I/O, as the answer carries at most 56 payload bytes.
    if (dst == nullptr || length > kPayloadCapacity)
        return kResultNoAnswer;
    uint8_t answer[kFrameSize] = {};
    int result = SingleFrame(CMD_READ_POWER, length, offset, answer);
    if (result == kResultOk)
        std::memcpy(dst, answer + kPayloadOffset, length);
    return result;
}

bool CDeviceLink::QueryWireless() {
    // Wired mode has no receiver in between, so it reports true without sending anything.
    if (!IsReceiverMode())
        return true;
    uint8_t request[kFrameSize];
    uint8_t answer[kFrameSize] = {};
    BuildFrame(request, CMD_QUERY_WIRELESS, 0, 0, nullptr);
    int result = LockedTransact(Lock::Command, request, answer, false);
    // Needs a matched answer, a status other than rejected or failed, and 0xFF in the first
    // payload byte.
    return result == kResultOk && answer[7] != kStatusRejected && answer[7] != kStatusFailed &&
           answer[8] == 0xFF;
}

int CDeviceLink::ReadInfo(uint8_t* info) {
    // In receiver mode the 34 bytes come in two frames (24 + 10), in wired mode in one.
    return Chunked(CMD_READ_INFO, Lock::Command, 0, nullptr, info, kInfoBlockSize, MaxChunk(),
                   false);
}

int CDeviceLink::ReadParams(uint32_t offset, uint8_t* dst, size_t length) {
    return Chunked(CMD_READ_PARAMS, Lock::Command, offset, nullptr, dst, length, MaxChunk(), false);
}

int CDeviceLink::WriteParams(uint32_t offset, const uint8_t* src, size_t length) {
    return Chunked(CMD_WRITE_PARAMS, Lock::Command, offset, src, nullptr, length, MaxChunk(),
                   false);
}

int CDeviceLink::ReadKeymap(uint8_t* dst) {
    return Chunked(CMD_READ_KEYMAP, Lock::Command, 0, nullptr, dst, BlockSize(), MaxChunk(), false);
}

int CDeviceLink::WriteKeymap(uint32_t bank, const uint8_t* src) {
    // Any bank but 0 returns kResultBadBank without I/O.
    if (bank != 0)
        return kResultBadBank;
    return Chunked(CMD_WRITE_KEYMAP, Lock::Command, 0, src, nullptr, BlockSize(), MaxChunk(),
                   false);
}

int CDeviceLink::WriteKeymap2(uint32_t bank, const uint8_t* src) {
    if (bank != 0)
        return kResultBadBank;
    return Chunked(CMD_WRITE_KEYMAP2, Lock::Command, 0, src, nullptr, BlockSize(), MaxChunk(),
                   false);
}

int CDeviceLink::ReadKeymapExtra(uint8_t* dst) {
    // A third of the block size, rounded down: 512 gives 170.
    return Chunked(CMD_READ_KEYMAP_EXTRA, Lock::Command, 0, nullptr, dst, BlockSize() / 3,
                   MaxChunk(), false);
}

int CDeviceLink::ReadLightBank(uint32_t bank, uint32_t stride, uint8_t* dst, size_t length) {
    // The start offset is bank times stride, e.g. bank 2 with stride 384 starts at 768; each frame
    // carries only the low 16 bits of its offset.
    return Chunked(CMD_READ_LIGHT_BANK, Lock::Command, bank * stride, nullptr, dst, length,
                   MaxChunk(), false);
}

int CDeviceLink::WriteLightBank(uint32_t bank, uint32_t stride, const uint8_t* src, size_t length) {
    // Sent under the light lock, so it is ordered with StreamLight rather than with command
    // traffic.
    return Chunked(CMD_WRITE_LIGHT_BANK, Lock::Light, bank * stride, src, nullptr, length,
                   MaxChunk(), false);
}

int CDeviceLink::StreamLight(const uint8_t* src, size_t length) {
    // Quiet: frames are not traced and the quiet timeouts apply.
    return Chunked(CMD_STREAM_LIGHT, Lock::Light, 0, src, nullptr, length, MaxChunk(), true);
}

int CDeviceLink::WriteMacros(const uint8_t* src, size_t length) {
    return Chunked(CMD_WRITE_MACROS, Lock::Command, 0, src, nullptr, length, MaxChunk(), false);
}

int CDeviceLink::WriteShoot(const uint8_t* src, size_t length) {
    // Always 56-byte chunks whatever the mode, with only the transfer lock ordering its frames
    // against others.
    return Chunked(CMD_WRITE_SHOOT, Lock::None, 0, src, nullptr, length, kWiredChunk, false);
}

} // namespace zorvek::link
