#pragma once

#include <functional>
#include <memory>
#include <set>

class QObject;
class QScreen;

namespace zorvek::window {

// Changes of the desktop's screens as calls: a screen added or removed, a
// screen's available area or logical resolution changed, another primary
// screen. Every screen present at construction and every screen added later
// is watched once. onChange runs on the Qt event loop's thread for as long as
// the watch lives. Needs a QGuiApplication; create and destroy the watch on
// its thread.
class CScreenWatch {
public:
    explicit CScreenWatch(std::function<void()> onChange);
    ~CScreenWatch();
    CScreenWatch(const CScreenWatch&) = delete;
    CScreenWatch& operator=(const CScreenWatch&) = delete;

    // The screens watched now.
    size_t WatchedScreens() const { return m_screens.size(); }

private:
    void Watch(QScreen* screen);
    void Changed();

    std::function<void()> m_onChange;
    // Owns every connection: they end with it.
    std::unique_ptr<QObject> m_context;
    std::set<QScreen*> m_screens;
};

} // namespace zorvek::window
