/*
 * Takes the --screenshot picture. A heap QTimer polls every kPollMs until window() names a window
 * and ready() holds, or until kGiveUpMs has passed, and then stops and deletes itself later. A
 * single shot kLastRepaintMs later grabs the window's Qt widget into file and then runs then().
 * The first overload wraps a fixed window in the second and closes it afterwards with WM_CLOSE.
 * Every callback holds status by reference and only ever sets it to 1.
 */
#include "app/window/WindowScreenshot.h"

#include "ui/CPaintManagerUI.h"
#include "ui/WindowImplBase.h"
#include "ui/qt/CQtWindowPeer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace zorvek::window {
namespace {

constexpr int kPollMs = 100;
constexpr int kGiveUpMs = 10000;
constexpr int kLastRepaintMs = 300;

void SavePicture(DuiLib::WindowImplBase& window, const std::string& file, int& status) {
    // A peer that is not the Qt peer has no widget to grab, so it counts as a failure to write.
    auto* peer = dynamic_cast<DuiLib::CQtWindowPeer*>(window.GetPeer());
    if (!peer || !peer->Widget()->grab().save(QString::fromStdString(file))) {
        std::fprintf(stderr, "zorvek: cannot write %s\n", file.c_str());
        status = 1;
    }
}

} // namespace

void ScheduleScreenshot(DuiLib::WindowImplBase& window, const std::string& file,
                        std::function<bool()> ready, int& status) {
    ScheduleScreenshot([&window] { return &window; }, file, std::move(ready), status,
                       [&window] { window.HandleMessage(DuiLib::WM_CLOSE, 0, 0); });
}

void ScheduleScreenshot(std::function<DuiLib::WindowImplBase*()> window, const std::string& file,
                        std::function<bool()> ready, int& status, std::function<void()> then) {
    auto* timer = new QTimer;
    QElapsedTimer elapsed;
    elapsed.start();
    QObject::connect(timer, &QTimer::timeout, [=, &status] {
        const bool there = window() != nullptr;
        if (!(there && ready()) && elapsed.elapsed() < kGiveUpMs)
            return;
        timer->stop();
        timer->deleteLater();
        QTimer::singleShot(kLastRepaintMs, [=, &status] {
            if (DuiLib::WindowImplBase* shown = window())
                SavePicture(*shown, file, status);
            else {
                std::fprintf(stderr, "zorvek: no window to picture for %s\n", file.c_str());
                status = 1;
            }
            if (then)
                then();
        });
    });
    timer->start(kPollMs);
}

} // namespace zorvek::window
