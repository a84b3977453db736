/*
 * Wraps QSystemTrayIcon for one window: the icon path is resolved through CResourceManager, the
 * tooltip passes straight through, and activations become posted messages. Only a trigger or a
 * context activation posts anything; other reasons are dropped.
 */
#include "ui/qt/CQtTrayIcon.h"

#include "ui/CResourceManager.h"
#include "ui/WindowImplBase.h"

namespace DuiLib {

CQtTrayIcon::CQtTrayIcon(WindowImplBase& owner, uint32_t callbackMessage) {
    WindowImplBase* window = &owner;
    // The owner is captured by pointer, so it must outlive this tray icon while activations can
    // arrive.
    QObject::connect(&m_icon, &QSystemTrayIcon::activated,
                     [window, callbackMessage](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger)
                             window->PostMessage(callbackMessage, 0, WM_LBUTTONUP);
                         else if (reason == QSystemTrayIcon::Context)
                             window->PostMessage(callbackMessage, 0, WM_RBUTTONUP);
                     });
}

void CQtTrayIcon::SetIcon(const CDuiString& image) {
    m_icon.setIcon(QIcon(QString::fromStdString(CResourceManager::ResolvePath(image))));
}

void CQtTrayIcon::SetToolTip(const CDuiString& tip) {
    m_icon.setToolTip(QString::fromStdString(tip));
}

void CQtTrayIcon::Show(bool show) {
    m_icon.setVisible(show);
}

bool CQtTrayIcon::IsAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace DuiLib
