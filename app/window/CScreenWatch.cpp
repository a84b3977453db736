/*
 * Funnels Qt's screen signals into one callback: every connection is made with m_context as its
 * context object, so destroying it ends them all, and m_screens keeps a screen from being
 * connected twice while a removed screen is dropped from it.
 */
#include "app/window/CScreenWatch.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>

namespace zorvek::window {

CScreenWatch::CScreenWatch(std::function<void()> onChange)
    : m_onChange(std::move(onChange)), m_context(std::make_unique<QObject>()) {
    QObject* ctx = m_context.get();
    for (QScreen* screen : QGuiApplication::screens())
        Watch(screen);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without a QGuiApplication instance no add, remove or primary-screen signal is connected;
    // only the screens found above are watched.
    if (!app)
        return;
    QObject::connect(app, &QGuiApplication::screenAdded, ctx, [this](QScreen* screen) {
        Watch(screen);
        Changed();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, ctx, [this](QScreen* screen) {
        // Its connections end with it; a later screen may reuse its address.
        m_screens.erase(screen);
        Changed();
    });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, ctx, [this] { Changed(); });
}

CScreenWatch::~CScreenWatch() = default;

void CScreenWatch::Watch(QScreen* screen) {
    if (!screen || !m_screens.insert(screen).second)
        return;
    QObject* ctx = m_context.get();
    QObject::connect(screen, &QScreen::availableGeometryChanged, ctx, [this] { Changed(); });
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, ctx, [this] { Changed(); });
}

void CScreenWatch::Changed() {
    if (m_onChange)
        m_onChange();
}

} // namespace zorvek::window
