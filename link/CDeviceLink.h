#pragma once

#include "link/CHidChannel.h"
#include "link/LinkResult.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zorvek::link {

// Command identifiers of the 64-byte request/answer protocol.
inline constexpr uint8_t CMD_BEGIN = 0x01;
inline constexpr uint8_t CMD_END = 0x02;
inline constexpr uint8_t CMD_READ_INFO = 0x03;
inline constexpr uint8_t CMD_READ_PARAMS = 0x05;
inline constexpr uint8_t CMD_WRITE_PARAMS = 0x06;
inline constexpr uint8_t CMD_READ_KEYMAP = 0x07;
inline constexpr uint8_t CMD_WRITE_KEYMAP = 0x09;
inline constexpr uint8_t CMD_READ_LIGHT_BANK = 0x0A;
inline constexpr uint8_t CMD_WRITE_LIGHT_BANK = 0x0B;
inline constexpr uint8_t CMD_STREAM_LIGHT = 0x12;
inline constexpr uint8_t CMD_WRITE_MACROS = 0x15;
inline constexpr uint8_t CMD_WRITE_SHOOT = 0x17;
inline constexpr uint8_t CMD_READ_POWER = 0x1A;
inline constexpr uint8_t CMD_READ_KEYMAP_EXTRA = 0x1B;
inline constexpr uint8_t CMD_LIGHT_CONTROL = 0x1C;
inline constexpr uint8_t CMD_WRITE_KEYMAP2 = 0x27;
inline constexpr uint8_t CMD_QUERY_WIRELESS = 0xAA;

inline constexpr size_t kFrameSize = 64;
inline constexpr uint8_t kCommandReportId = 0x04;
inline constexpr size_t kInfoBlockSize = 34;
inline constexpr uint16_t kMaxBlockSize = 512;
inline constexpr uint8_t kWiredChunk = 56;
inline constexpr uint8_t kReceiverChunk = 24;

// Modes of SetMode.
inline constexpr int kModeWired = 1;
inline constexpr int kModeReceiver = 2;

// Read and write timeouts of a transaction, in milliseconds.
struct LinkTimeouts {
    int wired = 1000;
    int receiver = 5000;
    int quietWired = 1000;
    int quietReceiver = 500;
};

// A device's command link: its wired and receiver channels, its flags and
// locks, and one operation per command of the protocol. Every operation
// returns a result code of LinkResult.h (QueryWireless a truth value).
//
// Framing: byte 0 report id 4, bytes 1-2 the 16-bit sum of bytes 3..63 (low
// byte first), byte 3 command, byte 4 payload length, bytes 5-6 offset, byte
// 7 zero (answers: status), bytes 8..63 payload.
//
// Thread safety: every member may be used from several threads at once. Each
// frame is exchanged under its command's lock (command lock, or light lock for
// lighting traffic), and inside it the transfer lock is held around the write
// and its reads, so every answer reaches the request it belongs to; the
// transfer lock is never held while a command lock is requested. The device manager takes
// TransferLock() while it opens or switches a channel; closing a channel from any thread aborts a
// waiting transfer.
class CDeviceLink {
public:
    // Channels use the process-wide backend choice.
    CDeviceLink() = default;
    // Channels use backend (tests, the in-process emulator).
    explicit CDeviceLink(std::shared_ptr<HidBackend> backend);
    ~CDeviceLink();
    CDeviceLink(const CDeviceLink&) = delete;
    CDeviceLink& operator=(const CDeviceLink&) = delete;

    CHidChannel& WiredChannel() { return m_wired; }
    CHidChannel& ReceiverChannel() { return m_receiver; }
    std::mutex& TransferLock() { return m_transferLock; }
    // Held by a configuration exchange (CMD_BEGIN to CMD_END) from its start
    // to its end, so that exchanges made on two threads (the window and the
    // device's writer) follow one another instead of interleaving; taken
    // before any other lock of the link.
    std::recursive_mutex& ExchangeGate() { return m_exchangeGate; }

    // Set by the device manager once the channel the link uses is open.
    void SetOpen(bool open) { m_open.store(open); }
    bool IsOpen() const { return m_open.load(); }
    // 1 (or any value but 2): wired mode, 56-byte chunks; 2: receiver mode,
    // 24-byte chunks. Before the first call: wired channel, 24-byte chunks.
    void SetMode(int kind);
    bool IsReceiverMode() const { return m_receiverMode.load(); }
    uint8_t MaxChunk() const { return m_maxChunk.load(); }
    // Length of the key-table transfers; above 512 is refused (false).
    bool SetBlockSize(uint16_t size);
    uint16_t BlockSize() const { return m_blockSize.load(); }
    // True while any transaction on this link is in progress.
    bool IsBusy() const { return m_busy.load() > 0; }
    void SetTimeouts(const LinkTimeouts& timeouts);

    // Writes request (zero-padded to 64 bytes) and waits for the answer with
    // the same command id, skipping one foreign answer. answerLength <= 64;
    // received holds the answer bytes read. With trace output.
    int Transact(const uint8_t* request, size_t requestLength, uint8_t* answer, size_t answerLength,
                 size_t& received);
    // The same without trace output and with the shorter receiver timeout.
    int TransactQuiet(const uint8_t* request, size_t requestLength, uint8_t* answer,
                      size_t answerLength, size_t& received);

    // Commands. Sources and destinations must hold the stated length.
    int Begin();
    int End();                   // pauses 10 ms first
    int ReadInfo(uint8_t* info); // kInfoBlockSize bytes
    int ReadParams(uint32_t offset, uint8_t* dst, size_t length);
    int WriteParams(uint32_t offset, const uint8_t* src, size_t length);
    int ReadKeymap(uint8_t* dst);                       // BlockSize() bytes
    int WriteKeymap(uint32_t bank, const uint8_t* src); // BlockSize() bytes
    int ReadLightBank(uint32_t bank, uint32_t stride, uint8_t* dst, size_t length);
    int WriteLightBank(uint32_t bank, uint32_t stride, const uint8_t* src, size_t length);
    int StreamLight(const uint8_t* src, size_t length); // drops chunks while busy
    int WriteMacros(const uint8_t* src, size_t length);
    int WriteShoot(const uint8_t* src, size_t length); // 56-byte chunks, no command lock
    int ReadPower(uint8_t* dst, uint8_t length, uint16_t offset = 0); // length <= 56
    int ReadKeymapExtra(uint8_t* dst);                                // BlockSize() / 3 bytes
    int LightControl();
    int WriteKeymap2(uint32_t bank, const uint8_t* src); // BlockSize() bytes
    // Wired mode: true without I/O. Receiver mode: true when the wireless
    // device behind the receiver answers.
    bool QueryWireless();

    // Frame helpers (also used by tests and diagnostics).
    static uint16_t Checksum(const uint8_t* frame);
    static void BuildFrame(uint8_t* frame, uint8_t command, uint8_t length, uint16_t offset,
                           const uint8_t* payload);

private:
    enum class Lock { Command, Light, None };
    int Exchange(const uint8_t* request, size_t requestLength, uint8_t* answer, size_t answerLength,
                 size_t& received, bool quiet);
    int SingleFrame(uint8_t command, uint8_t length, uint16_t offset, uint8_t* answer);
    int Chunked(uint8_t command, Lock lock, uint32_t base, const uint8_t* src, uint8_t* dst,
                size_t total, uint8_t chunk, bool quiet);
    int LockedTransact(Lock lock, const uint8_t* request, uint8_t* answer, bool quiet);

    CHidChannel m_wired;
    CHidChannel m_receiver;
    std::mutex m_transferLock;
    std::recursive_mutex m_exchangeGate;
    std::mutex m_commandLock;
    std::mutex m_lightLock;
    std::atomic<uint16_t> m_blockSize{kMaxBlockSize};
    std::atomic<int> m_busy{0};
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_receiverMode{false};
    std::atomic<uint8_t> m_maxChunk{kReceiverChunk};
    std::atomic<int> m_timeoutWired{1000};
    std::atomic<int> m_timeoutReceiver{5000};
    std::atomic<int> m_timeoutQuietWired{1000};
    std::atomic<int> m_timeoutQuietReceiver{500};
};

} // namespace zorvek::link
