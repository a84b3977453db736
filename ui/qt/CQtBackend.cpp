/*
 * Maps the toolkit-neutral UI library onto Qt Widgets. Each control gets a Qt widget chosen by its
 * kind, parented to its parent's host widget or to its window's widget. Children of a picture
 * widget get part peers that the picture paints, instead of widgets of their own. The backend also
 * holds the shared services: Qt's translator for the language file, popup menus, file dialogs run
 * in the library's own event loop, screen and cursor queries, and font loading. It keeps at most
 * one keyboard grab and one input capture, and ends the old one before a new one starts.
 */
#include "ui/qt/CQtBackend.h"

#include "common/Log.h"
#include "ui/CButtonUI.h"
#include "ui/CComboUI.h"
#include "ui/CContainerUI.h"
#include "ui/CEditUI.h"
#include "ui/CProgressUI.h"
#include "ui/CResourceManager.h"
#include "ui/CSliderUI.h"
#include "ui/CUiBackend.h"
#include "ui/UiParse.h"
#include "ui/WindowImplBase.h"
#include "ui/qt/CQtButtonWidget.h"
#include "ui/qt/CQtCanvasWidget.h"
#include "ui/qt/CQtComboWidget.h"
#include "ui/qt/CQtControlPeer.h"
#include "ui/qt/CQtEditWidget.h"
#include "ui/qt/CQtInputCapture.h"
#include "ui/qt/CQtPartPeer.h"
#include "ui/qt/CQtPictureWidget.h"
#include "ui/qt/CQtProgressWidget.h"
#include "ui/qt/CQtSliderWidget.h"
#include "ui/qt/CQtTrayIcon.h"
#include "ui/qt/CQtWindowPeer.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QTranslator>

namespace DuiLib {

namespace {

// Gives null when window is null or its peer is not a Qt window peer; menus and dialogs then have
// no parent widget.
QWidget* WindowWidget(WindowImplBase* window) {
    if (!window)
        return nullptr;
    auto* peer = dynamic_cast<CQtWindowPeer*>(window->GetPeer());
    return peer ? peer->Widget() : nullptr;
}

// A plain progress bar is a native widget; one with pictures (or a custom
// subclass) draws itself.
bool IsPlainProgress(CControlUI& control) {
    auto* progress = dynamic_cast<CProgressUI*>(&control);
    // The class-name check turns away subclasses that report a class name of their own. Any
    // background or foreground picture also sends the control to a self-drawing widget.
    return progress && !dynamic_cast<CSliderUI*>(&control) && !control.IsSelfDrawn() &&
           control.GetClass() == "Progress" && control.GetBkImage().empty() &&
           control.GetForeImage().empty();
}

// The first kind that matches wins, so a control that paints its children always becomes a picture
// widget, whatever else it is. scroll is written only for a scrolling container, so the caller
// must set it to null first.
QWidget* MakeWidget(CControlUI& control, QWidget* parent, QScrollArea** scroll) {
    if (control.PaintsChildren())
        return new CQtPictureWidget(&control, parent);
    if (auto* edit = dynamic_cast<CEditUI*>(&control))
        return new CQtEditWidget(edit, parent);
    if (auto* combo = dynamic_cast<CComboUI*>(&control))
        return new CQtComboWidget(combo, parent);
    if (auto* slider = dynamic_cast<CSliderUI*>(&control))
        return new CQtSliderWidget(slider, parent);
    if (IsPlainProgress(control))
        return new CQtProgressWidget(static_cast<CProgressUI*>(&control), parent);
    if (auto* button = dynamic_cast<CButtonUI*>(&control))
        return new CQtButtonWidget(button, parent);
    if (auto* container = dynamic_cast<CContainerUI*>(&control);
        container && container->IsVScrollBar() && !dynamic_cast<CComboUI*>(&control)) {
        // The scroll area is the widget that gets returned and placed; the canvas inside it hosts
        // the children. It is not resizable because CQtControlPeer::UpdateGeometry sizes that
        // canvas to the content height itself.
        auto* area = new QScrollArea(parent);
        area->setFrameShape(QFrame::NoFrame);
        area->setFocusPolicy(Qt::NoFocus); // Tab goes to the controls inside
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(false);
        area->setWidget(new CQtCanvasWidget(&control, nullptr));
        *scroll = area;
        return area;
    }
    return new CQtCanvasWidget(&control, parent);
}

// The language code of a language file ("lang/zh_TW.json" gives "zh_TW").
QString LanguageCode(const CDuiString& file) {
    // A name without a dot comes back whole; only '/' separates folders here.
    QString name = QString::fromStdString(file).section('/', -1);
    return name.section('.', 0, 0);
}

// A file dialog with the program's look and language (the desktop's own
// dialog would speak the desktop's language) and its filters.
QFileDialog* MakeFileDialog(WindowImplBase* owner, const CDuiString& title,
                            const CDuiString& filter, QFileDialog::AcceptMode mode) {
    // The filter goes through QtFilter, so each name shows as its language text; no start
    // directory is given.
    auto* dialog = new QFileDialog(WindowWidget(owner), QString::fromStdString(title), {},
                                   QString::fromStdString(CQtBackend::QtFilter(filter)));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    CQtBackend::StyleWidget(*dialog);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    // Callers own the dialog through a unique_ptr and read its result after it has closed, so Qt
    // must not delete it on close.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    return dialog;
}

// Runs the dialog modally in the toolkit's loop, as its own windows run.
CDuiString RunFileDialog(QFileDialog& dialog) {
    // The dialog is shown without blocking, and the library's own loop runs until the dialog
    // hides, so its windows keep working as usual.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    CUiBackend::Loop().RunUntil([&dialog] { return !dialog.isVisible(); }, -1);
    // Cancel or an empty selection gives an empty string; otherwise the first selected file is
    // returned, which is the only one the file mode allows.
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front().toStdString();
}

} // namespace

// Applies the current language at start so that Qt's own texts match it; an empty file name leaves
// the locale and translators as they are.
CQtBackend::CQtBackend() {
    const CDuiString& file = CResourceManager::GetInstance().GetLanguageFile();
    if (!file.empty())
        LanguageChanged(file);
}

CQtBackend::~CQtBackend() {
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

void CQtBackend::LanguageChanged(const CDuiString& languageFile) {
    // The old translator goes first, so that a switch to English or to a language without a Qt
    // catalog leaves no stale texts.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    const QString code = LanguageCode(languageFile);
    // The default locale is set even for "en" or an empty code; only the translator is skipped for
    // those.
    QLocale::setDefault(QLocale(code));
    if (code.isEmpty() || code == QLatin1String("en"))
        return;
    auto translator = std::make_unique<QTranslator>();
    // For "zh_TW" this loads "qtbase_zh_TW" from Qt's translations folder.
    if (!translator->load(QStringLiteral("qtbase_") + code,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        ZLOG_WARN("ui", "no Qt translation for %s; Qt's own texts stay English",
                  code.toStdString().c_str());
        return;
    }
    // The translator is installed first and then held in m_translator, which keeps it alive while
    // it is installed; the destructor removes it.
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
}

// A widget made after its siblings (its control showed later) goes under
// the first later sibling that has one, so that the widgets stack in the
// order of the layout, as they do when they are made together.
namespace {
// Only later siblings with the same Qt parent count, so siblings without widgets, such as parts or
// combo rows, are skipped. When no later sibling has a widget, the new one stays on top.
void StackInLayoutOrder(CControlUI& control, QWidget& widget) {
    auto* parent = dynamic_cast<CContainerUI*>(control.GetParent());
    if (!parent)
        return;
    for (int i = parent->GetItemIndex(&control) + 1; i < parent->GetCount(); ++i) {
        auto* peer = dynamic_cast<CQtControlPeer*>(parent->GetItemAt(i)->GetPeer());
        if (peer && peer->Widget() && peer->Widget()->parentWidget() == widget.parentWidget()) {
            widget.stackUnder(peer->Widget());
            return;
        }
    }
}
} // namespace

// Returns null when the control gets no widget: rows of a combo, a child of a part that has no
// picture, or a parent with no peer or no host. A child of a picture or of a part becomes a part
// peer of that picture. A root goes into its window's widget.
std::unique_ptr<IControlPeer> CQtBackend::CreateControlPeer(CControlUI& control,
                                                            WindowImplBase& window) {
    CControlUI* parent = control.GetParent();
    if (dynamic_cast<CComboUI*>(parent))
        return nullptr; // rows of a combo box live in its drop-down
    QWidget* parentWidget = nullptr;
    if (parent) {
        // Children of a picture are painted by the picture's widget.
        if (auto* part = dynamic_cast<CQtPartPeer*>(parent->GetPeer()))
            return part->Picture() ? std::make_unique<CQtPartPeer>(control, part->Picture())
                                   : nullptr;
        auto* parentPeer = dynamic_cast<CQtControlPeer*>(parent->GetPeer());
        if (parentPeer)
            if (auto* picture = dynamic_cast<CQtPictureWidget*>(parentPeer->Widget()))
                return std::make_unique<CQtPartPeer>(control, picture);
        if (!parentPeer || !parentPeer->ChildHost())
            return nullptr;
        parentWidget = parentPeer->ChildHost();
    } else {
        parentWidget = WindowWidget(&window);
    }
    if (!parentWidget)
        return nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* widget = MakeWidget(control, parentWidget, &scroll);
    // A scroll area has no show handler of its own, so it takes the program's look here.
    if (scroll)
        StyleWidget(*scroll);
    StackInLayoutOrder(control, *widget);
    widget->show();
    // Tells the top-level CQtWindowWidget about the new widget through TabOrderChanged, when the
    // widget's window is one.
    if (auto* top = dynamic_cast<CQtWindowWidget*>(widget->window()))
        top->TabOrderChanged();
    return std::make_unique<CQtControlPeer>(control, widget, scroll);
}

std::unique_ptr<IWindowPeer> CQtBackend::CreateWindowPeer(WindowImplBase& window,
                                                          WindowImplBase* parent) {
    return std::make_unique<CQtWindowPeer>(window, WindowWidget(parent));
}

// Returns the index of the chosen entry in items, or -1 when none was chosen. Separators get
// actions too and count. Example: for {Open, separator, Quit}, choosing Quit gives 2.
int CQtBackend::ShowPopupMenu(WindowImplBase* owner, DuiPoint at,
                              const std::vector<MenuItemInfo>& items) {
    QMenu menu(WindowWidget(owner));
    StyleWidget(menu);
    std::vector<QAction*> actions;
    for (const MenuItemInfo& item : items) {
        QAction* action = item.separator ? menu.addSeparator()
                                         : menu.addAction(QString::fromStdString(item.text));
        action->setEnabled(item.enabled);
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        actions.push_back(action);
    }
    QAction* chosen = menu.exec(QPoint(at.x, at.y));
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == chosen)
            return static_cast<int>(i);
    return -1;
}

CDuiString CQtBackend::QtFilter(const CDuiString& filter) {
    // "Name(*.ext)|*.ext|Other|*.*||": every second piece is a pattern.
    auto pieces = parse::Split(filter, '|');
    CDuiString out;
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        if (pieces[i].empty())
            break;
        if (!out.empty())
            out += ";;";
        CDuiString name = pieces[i];
        size_t paren = name.find('(');
        if (paren != CDuiString::npos)
            name.resize(paren);
        out += CResourceManager::GetInstance().GetText(name) + " (" + pieces[i + 1] + ")";
    }
    return out;
}

CDuiString CQtBackend::OpenFileDialog(WindowImplBase* owner, const CDuiString& title,
                                      const CDuiString& filter) {
    // The dialog is deleted when the function returns, after RunFileDialog has read its selection.
    std::unique_ptr<QFileDialog> dialog(
        MakeFileDialog(owner, title, filter, QFileDialog::AcceptOpen));
    return RunFileDialog(*dialog);
}

CDuiString CQtBackend::SaveFileDialog(WindowImplBase* owner, const CDuiString& title,
                                      const CDuiString& filter, const CDuiString& fileName) {
    std::unique_ptr<QFileDialog> dialog(
        MakeFileDialog(owner, title, filter, QFileDialog::AcceptSave));
    // A non-empty fileName is offered as the preselected name.
    if (!fileName.empty())
        dialog->selectFile(QString::fromStdString(fileName));
    return RunFileDialog(*dialog);
}

DuiRect CQtBackend::WorkArea() {
    // Turns Qt's left, top, width and height into left, top, right and bottom; 0,0,1920x1040 gives
    // right 1920 and bottom 1040. Without a primary screen a fixed rectangle is returned.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0, 1366, 728};
    QRect g = screen->availableGeometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

DuiSize CQtBackend::ScreenSize() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0};
    // Unlike WorkArea this is in device pixels: 1280x720 at ratio 1.5 gives 1920x1080. Without a
    // screen it gives 0x0.
    const QSize size = screen->size() * screen->devicePixelRatio();
    return {size.width(), size.height()};
}

DuiPoint CQtBackend::CursorPos() {
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

std::unique_ptr<ITrayIcon> CQtBackend::CreateTrayIcon(WindowImplBase& owner,
                                                      uint32_t callbackMessage) {
    return std::make_unique<CQtTrayIcon>(owner, callbackMessage);
}

bool CQtBackend::LoadPrivateFont(const CDuiString& path) {
    // Qt returns a font id of 0 or more on success and -1 on failure.
    return QFontDatabase::addApplicationFont(QString::fromStdString(path)) >= 0;
}

bool CQtBackend::GrabKeyboard(CControlUI& control) {
    // The old grab ends first. The widget is remembered even if the grab fails, and the result
    // tells whether Qt now names it as the grabber.
    ReleaseKeyboard();
    auto* peer = dynamic_cast<CQtControlPeer*>(control.GetPeer());
    QWidget* widget = peer ? peer->Widget() : nullptr;
    if (!widget || !widget->isVisible())
        return false;
    widget->grabKeyboard();
    m_keyboardGrab = widget;
    return QWidget::keyboardGrabber() == widget;
}

// Qt also ends the grab when the widget is hidden or destroyed.
void CQtBackend::ReleaseKeyboard() {
    // Releases only while this widget still holds the grab, so a grab another widget has taken
    // since is left alone.
    if (m_keyboardGrab && QWidget::keyboardGrabber() == m_keyboardGrab)
        m_keyboardGrab->releaseKeyboard();
    m_keyboardGrab = nullptr;
}

bool CQtBackend::BeginInputCapture(WindowImplBase& window, IInputCaptureSink& sink) {
    // An earlier capture and any keyboard grab end first. A capture that cannot grab is torn down
    // again, and the call gives false.
    EndInputCapture();
    ReleaseKeyboard();
    auto* peer = dynamic_cast<CQtWindowPeer*>(window.GetPeer());
    QWidget* widget = peer ? peer->Widget() : nullptr;
    if (!widget)
        return false;
    m_capture = new CQtInputCapture(*widget, sink);
    if (m_capture->Grabbed())
        return true;
    EndInputCapture();
    return false;
}

// The capture may be ending from inside its own event filter (the grab was
// lost): it stops at once and goes once the event is done.
void CQtBackend::EndInputCapture() {
    // A second call, or a capture whose object is already gone (the QPointer cleared), does
    // nothing.
    if (!m_capture)
        return;
    m_capture->Stop();
    m_capture->deleteLater();
    m_capture = nullptr;
}

bool CQtBackend::ControlContains(CControlUI& control, DuiPoint screen) {
    auto* peer = dynamic_cast<CQtControlPeer*>(control.GetPeer());
    QWidget* widget = peer ? peer->Widget() : nullptr;
    if (!widget || !widget->isVisible())
        return false;
    // The screen point is mapped into the widget's coordinates; a hidden or missing widget never
    // contains it.
    return widget->rect().contains(widget->mapFromGlobal(QPoint(screen.x, screen.y)));
}

} // namespace DuiLib
