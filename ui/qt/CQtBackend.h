#pragma once

#include "ui/IUiBackend.h"
#include "ui/qt/CQtEventLoop.h"

#include <QPointer>
#include <QWidget>

class QApplication;
class QTranslator;

namespace DuiLib {
class CQtInputCapture;
}

namespace DuiLib {

// The Qt 6 Widgets backend: every control becomes a widget inside its
// window's frameless top-level widget. Create it after the QApplication
// and install it with CUiBackend::Set.
class CQtBackend : public IUiBackend {
public:
    CQtBackend();
    ~CQtBackend() override;
    IEventLoop& Loop() override { return m_loop; }
    std::unique_ptr<IControlPeer> CreateControlPeer(CControlUI& control,
                                                    WindowImplBase& window) override;
    std::unique_ptr<IWindowPeer> CreateWindowPeer(WindowImplBase& window,
                                                  WindowImplBase* parent) override;
    int ShowPopupMenu(WindowImplBase* owner, DuiPoint at,
                      const std::vector<MenuItemInfo>& items) override;
    CDuiString OpenFileDialog(WindowImplBase* owner, const CDuiString& title,
                              const CDuiString& filter) override;
    CDuiString SaveFileDialog(WindowImplBase* owner, const CDuiString& title,
                              const CDuiString& filter, const CDuiString& fileName) override;
    DuiRect WorkArea() override;
    DuiSize ScreenSize() override;
    DuiPoint CursorPos() override;
    std::unique_ptr<ITrayIcon> CreateTrayIcon(WindowImplBase& owner,
                                              uint32_t callbackMessage) override;
    bool LoadPrivateFont(const CDuiString& path) override;
    void LanguageChanged(const CDuiString& languageFile) override;
    // QWidget::grabKeyboard on the control's widget (an X11 keyboard grab
    // under xcb).
    bool GrabKeyboard(CControlUI& control) override;
    void ReleaseKeyboard() override;
    // A CQtInputCapture on the window's widget.
    bool BeginInputCapture(WindowImplBase& window, IInputCaptureSink& sink) override;
    void EndInputCapture() override;
    bool ControlContains(CControlUI& control, DuiPoint screen) override;

    // The dark theme for the standard widgets (style sheet and palette).
    static void ApplyTheme(QApplication& app);
    // The program's look for a native widget (button, edit, combo box,
    // slider, progress bar, scroll area, menu, file dialog): its rules are
    // set on it alone (once; the program's own native widgets do it when
    // they first come on screen). Other widgets paint themselves.
    static void StyleWidget(QWidget& widget);
    // Turns "Profile Files(*.json)|*.json|" style filters into Qt's form;
    // a name that is a language key shows as its text.
    static CDuiString QtFilter(const CDuiString& filter);

private:
    CQtEventLoop m_loop;
    std::unique_ptr<QTranslator> m_translator; // Qt's texts in the language
    QPointer<QWidget> m_keyboardGrab;
    QPointer<CQtInputCapture> m_capture;
};

} // namespace DuiLib
