// Changes of the desktop's screens reach the window as display changes, each
// once, and none after the watch ended.
#include "app/window/CScreenWatch.h"
#include "tests/app/WindowTestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace zorvek::window {
namespace {

TEST(ScreenWatch, EachChangeOfAScreenIsOneDisplayChange) {
    test::App();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    int changes = 0;
    {
        CScreenWatch watch([&] { ++changes; });
        EXPECT_EQ(watch.WatchedScreens(), static_cast<size_t>(QGuiApplication::screens().size()));
        // The signals a platform sends when the desktop changes.
        emit screen->availableGeometryChanged(QRect(0, 0, 800, 600));
        emit screen->logicalDotsPerInchChanged(144);
        emit qApp->primaryScreenChanged(screen);
        EXPECT_EQ(changes, 3);
        // A screen announced again is not watched twice.
        emit qApp->screenAdded(screen);
        EXPECT_EQ(changes, 4);
        emit screen->availableGeometryChanged(QRect(0, 0, 1024, 768));
        EXPECT_EQ(changes, 5);
        EXPECT_EQ(watch.WatchedScreens(), static_cast<size_t>(QGuiApplication::screens().size()));
    }
    emit screen->availableGeometryChanged(QRect(0, 0, 800, 600));
    emit qApp->primaryScreenChanged(screen);
    EXPECT_EQ(changes, 5);
}

} // namespace
} // namespace zorvek::window
