#pragma once

#include "link/CDeviceLink.h"
#include "link/LinkResult.h"

#include <mutex>

namespace zorvek {

// One configuration exchange with a device over its command link: CMD_BEGIN
// when it opens, the commands, and CMD_END when it ends, on every path (the
// last command failed, the caller returned early or threw). Through the
// receiver the wireless device is asked for first; when the receiver says it
// is absent, nothing more is sent (CMD_END could not reach it either).
//
// The first failing result is kept and reported; once something failed no
// further command of the exchange runs. Not thread-safe: one exchange belongs
// to one operation on one thread (the link serialises the frames). A
// bracketed exchange holds the link's exchange gate while it lives.
class ConfigExchange {
public:
    enum class Kind {
        Bracketed, // CMD_BEGIN ... CMD_END
        Plain,     // reads the device answers outside an exchange (active
                   // settings, power, the information block before a write)
    };
    enum class Receiver {
        Ask,     // through the receiver, the device is asked for first
        DontAsk, // the operation goes straight to the device
    };

    // A closed link fails at once without I/O (result 0).
    explicit ConfigExchange(link::CDeviceLink& link, Kind kind = Kind::Bracketed,
                            Receiver receiver = Receiver::Ask);
    ~ConfigExchange();
    ConfigExchange(const ConfigExchange&) = delete;
    ConfigExchange& operator=(const ConfigExchange&) = delete;

    // link::kResultOk while nothing failed, else the first failing result
    // (0: the link is closed or the wireless device does not answer).
    int Result() const { return m_result; }
    bool Ok() const { return m_result == link::kResultOk; }
    // The receiver said the wireless device is absent.
    bool Unreachable() const { return m_unreachable; }

    // Runs command(link) when nothing failed before and keeps its result.
    // Returns Ok() afterwards.
    template <typename Command>
    bool Run(Command&& command) {
        if (Ok())
            Record(command(m_link));
        return Ok();
    }
    // Through the receiver, asks again whether the device answers (an
    // unreachable device fails the exchange with 0); by cable, or when the
    // exchange does not ask, true without I/O. False once something failed.
    bool StillReachable();
    // A failure found on this side (a refused size, a table never read).
    void Fail(int result = link::kResultNoAnswer);
    // Ends the exchange once: CMD_END unless the device is unreachable; with
    // askFirst the receiver is asked first (CMD_END only when the device is
    // still there). CMD_END's own failure counts when nothing failed before.
    // Returns Result().
    int Close(bool askFirst = false);

private:
    void Record(int result);

    link::CDeviceLink& m_link;
    std::unique_lock<std::recursive_mutex> m_gate;
    Kind m_kind;
    Receiver m_receiver;
    int m_result = link::kResultOk;
    bool m_unreachable = false;
    bool m_begun = false;
    bool m_closed = false;
};

} // namespace zorvek
