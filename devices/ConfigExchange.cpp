/*
 * Opens one exchange in the constructor (gate lock, open check, reachability, Begin) and ends it
 * in Close, which the destructor calls so End goes out on every exit path. Record keeps only the
 * first failure, so later results never overwrite it.
 */
#include "devices/ConfigExchange.h"

namespace zorvek {

ConfigExchange::ConfigExchange(link::CDeviceLink& link, Kind kind, Receiver receiver)
    : m_link(link), m_kind(kind), m_receiver(receiver) {
    if (m_kind == Kind::Bracketed)
        m_gate = std::unique_lock<std::recursive_mutex>(m_link.ExchangeGate());
    if (!m_link.IsOpen()) {
        m_result = link::kResultNoAnswer;
        return;
    }
    if (!StillReachable() || m_kind != Kind::Bracketed)
        return;
    // Set before Begin's result is known, so Close still sends End when Begin itself failed.
    m_begun = true;
    Record(m_link.Begin());
}

ConfigExchange::~ConfigExchange() {
    Close();
}

bool ConfigExchange::StillReachable() {
    if (!Ok())
        return false;
    if (m_receiver == Receiver::Ask && m_link.IsReceiverMode() && !m_link.QueryWireless()) {
        m_unreachable = true;
        m_result = link::kResultNoAnswer;
    }
    return Ok();
}

void ConfigExchange::Fail(int result) {
    Record(result == link::kResultOk ? link::kResultNoAnswer : result);
}

int ConfigExchange::Close(bool askFirst) {
    // A repeated Close, or one on a Plain exchange, returns the kept result without any I/O.
    if (m_closed || !m_begun || m_unreachable) {
        m_closed = true;
        return m_result;
    }
    m_closed = true;
    if (askFirst && m_receiver == Receiver::Ask && m_link.IsReceiverMode() &&
        !m_link.QueryWireless()) {
        m_unreachable = true;
        Record(link::kResultNoAnswer);
        return m_result;
    }
    Record(m_link.End());
    return m_result;
}

void ConfigExchange::Record(int result) {
    if (Ok() && result != link::kResultOk)
        m_result = result;
}

} // namespace zorvek
