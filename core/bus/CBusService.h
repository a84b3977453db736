#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>

// The object the running instance exports on the session bus at
// zorvek::bus::kObjectPath. Each method hands its message to the matching
// callback of the CAppBus that owns it, on the thread of the event loop.
// The interface is written down in resources/dbus/io.zorvek.Z8Pro1.xml; a test
// keeps the two in step.
namespace zorvek::bus {

class CAppBus;

class CBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.zorvek.Z8Pro1")

public:
    explicit CBusService(CAppBus& owner);

    // Emits LightControlAnnounced.
    void Announce(bool on) { emit LightControlAnnounced(on); }

public slots:
    Q_SCRIPTABLE void Activate();
    Q_SCRIPTABLE void Game_Start(int w, int v);
    Q_SCRIPTABLE void Game_End(int w, int v);
    Q_SCRIPTABLE void Game_Kill(int w, int v);
    Q_SCRIPTABLE void Game_Death(int w, int v);
    Q_SCRIPTABLE void GameColour(int red, int green, int blue);
    Q_SCRIPTABLE void RequestLightControl(bool take);
    Q_SCRIPTABLE QList<uint> QueryDevices();
    Q_SCRIPTABLE void ReportInstaller(int code, int value);
    Q_SCRIPTABLE void MusicSpectrum(const QList<int>& values);
    Q_SCRIPTABLE void MusicLevels(const QList<int>& values);
    Q_SCRIPTABLE QString MusicState();

signals:
    Q_SCRIPTABLE void LightControlAnnounced(bool on);

private:
    void GameEvent(const char* name, int w, int v);

    CAppBus& m_owner;
};

} // namespace zorvek::bus
