#include "app/zorvekctl/PrimaryScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

namespace zorvek::cli {

ScreenSize PrimaryScreenSize() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        return {};
    // Without a platform of the user's choosing, try the desktop's own and
    // fall back to the offscreen platform rather than aborting when the
    // display cannot be reached. Qt's complaints on the way are not the
    // command's output.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", wayland && *wayland ? "wayland;xcb;offscreen" : "xcb;offscreen");
    QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "zorvekctl";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return {};
    QSize size = screen->size() * screen->devicePixelRatio();
    return {size.width(), size.height()};
}

} // namespace zorvek::cli
