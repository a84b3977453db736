/*
 * Serves the exported D-Bus slots by forwarding each call to the matching callback of the owning
 * CAppBus, and skips a call whose callback is unset. The four Game_ slots share one helper that
 * supplies the event name. Music blocks are reshaped to a fixed length before they reach a
 * callback. The two questions that return data send a D-Bus error instead when their callback is
 * unset.
 */
#include "core/bus/CBusService.h"

#include "core/bus/CAppBus.h"

#include <QDBusError>
#include <vector>

namespace zorvek::bus {

namespace {

// Copies music data into a block of exactly `length` values: longer data is
// cut, shorter data filled with zeros.
std::vector<int32_t> FixedBlock(const QList<int>& values, std::size_t length) {
    // Example: three values with length 6 give those three values and then three zeros; 600 values
    // with length 500 keep the first 500.
    std::vector<int32_t> block(length, 0);
    const std::size_t n = std::min(length, static_cast<std::size_t>(values.size()));
    for (std::size_t i = 0; i < n; ++i)
        block[i] = values[static_cast<qsizetype>(i)];
    return block;
}

} // namespace

CBusService::CBusService(CAppBus& owner) : m_owner(owner) {}

void CBusService::Activate() {
    if (m_owner.OnActivate)
        m_owner.OnActivate();
}

void CBusService::GameEvent(const char* name, int w, int v) {
    if (m_owner.OnGameEvent)
        m_owner.OnGameEvent(name, w, v);
}

void CBusService::Game_Start(int w, int v) {
    GameEvent("Game_Start", w, v);
}
void CBusService::Game_End(int w, int v) {
    GameEvent("Game_End", w, v);
}
void CBusService::Game_Kill(int w, int v) {
    GameEvent("Game_Kill", w, v);
}
void CBusService::Game_Death(int w, int v) {
    GameEvent("Game_Death", w, v);
}

void CBusService::GameColour(int red, int green, int blue) {
    if (m_owner.OnGameColour)
        m_owner.OnGameColour(red, green, blue);
}

void CBusService::RequestLightControl(bool take) {
    if (m_owner.OnLightControlRequest)
        m_owner.OnLightControlRequest(take);
}

QList<uint> CBusService::QueryDevices() {
    if (!m_owner.OnDeviceQuery) {
        // The caller receives the error reply; the empty list returned next is not sent.
        sendErrorReply(QDBusError::Failed, QStringLiteral("The device list is not available yet"));
        return {};
    }
    std::vector<uint32_t> block = m_owner.OnDeviceQuery();
    // resize cuts a longer answer and fills a shorter one with zeros, giving the 256 values the
    // interface promises.
    block.resize(kDeviceQueryValues, 0);
    return QList<uint>(block.begin(), block.end());
}

void CBusService::ReportInstaller(int code, int value) {
    if (m_owner.OnInstallerReport)
        m_owner.OnInstallerReport(code, value);
}

void CBusService::MusicSpectrum(const QList<int>& values) {
    if (m_owner.OnMusicSpectrum)
        m_owner.OnMusicSpectrum(FixedBlock(values, kSpectrumValues));
}

void CBusService::MusicLevels(const QList<int>& values) {
    if (m_owner.OnMusicLevels)
        m_owner.OnMusicLevels(FixedBlock(values, kLevelValues));
}

QString CBusService::MusicState() {
    if (!m_owner.OnMusicState) {
        sendErrorReply(QDBusError::Failed, QStringLiteral("Music lighting is not running yet"));
        return {};
    }
    return QString::fromStdString(m_owner.OnMusicState());
}

} // namespace zorvek::bus
