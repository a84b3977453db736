#include "ui/qt/CQtPictureWidget.h"

#include "ui/CButtonUI.h"
#include "ui/CContainerUI.h"
#include "ui/qt/CQtImageCache.h"
#include "ui/qt/CQtPartAccessible.h"
#include "ui/qt/CQtPictureAccessible.h"
#include "ui/qt/CQtRenderContext.h"
#include "ui/qt/QtInput.h"
#include "ui/qt/QtPaint.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <algorithm>

namespace DuiLib {

namespace {

// The deepest shown part under a window point that takes the mouse; the
// later of two overlapping parts is painted over the earlier one.
CControlUI* FindPart(CControlUI& control, DuiPoint pt) {
    auto* container = dynamic_cast<CContainerUI*>(&control);
    if (!container)
        return nullptr;
    for (int i = container->GetCount() - 1; i >= 0; --i) {
        CControlUI* part = container->GetItemAt(i);
        if (!part || !part->IsVisible() || !part->GetPos().Contains(pt.x, pt.y))
            continue;
        if (CControlUI* inner = FindPart(*part, pt))
            return inner;
        if (part->IsMouseEnabled())
            return part;
    }
    return nullptr;
}

// The live pictures, for SomethingChanged.
std::vector<CQtPictureWidget*>& Pictures() {
    static std::vector<CQtPictureWidget*> pictures;
    return pictures;
}

QRect InWindow(const QWidget& widget) {
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

} // namespace

CQtPictureWidget::CQtPictureWidget(CControlUI* control, QWidget* parent)
    : QWidget(parent), m_control(control) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // Every paint covers its region with the backdrop: Qt need not paint
    // the widgets beneath first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    CQtPictureAccessible::Install();
    Pictures().push_back(this);
}

CQtPictureWidget::~CQtPictureWidget() {
    Detach();
    auto& pictures = Pictures();
    pictures.erase(std::remove(pictures.begin(), pictures.end(), this), pictures.end());
}

void CQtPictureWidget::SomethingChanged(const QWidget& changed) {
    for (CQtPictureWidget* picture : Pictures()) {
        if (picture == &changed || !picture->m_backdrop.IsValid() || !picture->isVisible() ||
            picture->window() != changed.window() || !changed.isVisible())
            continue;
        if (InWindow(changed).intersects(InWindow(*picture))) {
            picture->m_backdrop.Invalidate();
            picture->update();
        }
    }
}

void CQtPictureWidget::Detach() {
    m_control = nullptr;
    m_hot = m_captured = m_focus = nullptr;
    for (const auto& [part, id] : m_accessible)
        QAccessible::deleteAccessibleInterface(id);
    m_accessible.clear();
}

// The picture's own look may have changed (its background is part of the
// backdrop).
void CQtPictureWidget::Refresh(uint32_t) {
    m_backdrop.Invalidate();
    update();
}

DuiPoint CQtPictureWidget::Origin() const {
    if (!m_control)
        return {0, 0};
    return {m_control->GetPos().left, m_control->GetPos().top};
}

QRect CQtPictureWidget::ToWidget(const DuiRect& rc) const {
    DuiPoint o = Origin();
    return QRect(rc.left - o.x, rc.top - o.y, rc.Width(), rc.Height());
}

QRect CQtPictureWidget::PartRect(const CControlUI& part) const {
    return ToWidget(part.GetPos());
}

std::vector<CControlUI*> CQtPictureWidget::Parts() const {
    std::vector<CControlUI*> parts;
    if (m_control)
        ForEachShownPart(*m_control, [&parts](CControlUI& part) { parts.push_back(&part); });
    return parts;
}

CControlUI* CQtPictureWidget::PartAt(QPoint pos) const {
    if (!m_control)
        return nullptr;
    DuiPoint o = Origin();
    return FindPart(*m_control, {o.x + pos.x(), o.y + pos.y()});
}

// The parts changed since the last paint are repainted as one rectangle
// around them: a frame of a colour effect changes most lights, and one
// rectangle costs one copy of the backdrop, draws under a plain clip and
// reaches the screen as one piece, where many small ones cost each of these
// steps once apiece. Qt is asked again only when the rectangle grew (the
// update asked for before covers it otherwise).
void CQtPictureWidget::PartChanged(const CControlUI& part, const DuiRect& was) {
    const QRect asked = m_changed;
    if (!(was == part.GetPos()))
        m_changed |= ToWidget(was);
    m_changed |= PartRect(part);
    if (m_changed != asked)
        update(m_changed);
}

// The focused button gets the focus events while the picture has the
// keyboard focus.
void CQtPictureWidget::FocusPart(CControlUI& part) {
    if (m_focus != &part) {
        QPointer<QWidget> alive(this);
        CControlUI* old = m_focus;
        m_focus = &part;
        update(PartRect(part));
        if (old) {
            update(PartRect(*old));
            if (hasFocus())
                SendMouseEvent(*old, UIEVENT_KILLFOCUS, {});
        }
        if (!alive)
            return;
        if (hasFocus() && m_focus)
            SendMouseEvent(*m_focus, UIEVENT_SETFOCUS, {});
        if (!alive)
            return;
    }
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void CQtPictureWidget::PartGone(CControlUI& part, const DuiRect& was) {
    update(ToWidget(was));
    if (m_hot == &part)
        m_hot = nullptr;
    if (m_captured == &part)
        m_captured = nullptr;
    if (m_focus == &part)
        m_focus = nullptr;
    if (auto it = m_accessible.find(&part); it != m_accessible.end()) {
        QAccessible::deleteAccessibleInterface(it->second);
        m_accessible.erase(it);
    }
}

QAccessibleInterface* CQtPictureWidget::AccessibleOf(CControlUI* part) {
    if (!part)
        return nullptr;
    if (auto it = m_accessible.find(part); it != m_accessible.end())
        return QAccessible::accessibleInterface(it->second);
    auto* iface = new CQtPartAccessible(this, part);
    m_accessible[part] = QAccessible::registerAccessibleInterface(iface);
    return iface;
}

void CQtPictureWidget::Press(CControlUI& part) {
    part.Activate();
}

bool CQtPictureWidget::Forward(CControlUI* target, QEvent* event) {
    if (!target)
        return true;
    QPointer<QWidget> alive(this);
    ForwardInput(*target, event, Origin());
    return !alive.isNull();
}

bool CQtPictureWidget::SetHot(CControlUI* part, QPoint pos) {
    if (part == m_hot)
        return true;
    QPointer<QWidget> alive(this);
    DuiPoint o = Origin();
    DuiPoint at{o.x + pos.x(), o.y + pos.y()};
    CControlUI* old = m_hot;
    m_hot = part;
    if (old)
        SendMouseEvent(*old, UIEVENT_MOUSELEAVE, at);
    if (!alive)
        return false;
    if (m_hot)
        SendMouseEvent(*m_hot, UIEVENT_MOUSEENTER, at);
    if (!alive)
        return false;
    UpdateCursor();
    return true;
}

void CQtPictureWidget::UpdateCursor() {
    const CDuiString* cursor = nullptr;
    if (m_hot && !m_hot->GetCursor().empty())
        cursor = &m_hot->GetCursor();
    else if (m_control && !m_control->GetCursor().empty())
        cursor = &m_control->GetCursor();
    if (cursor)
        setCursor(CursorShapeFor(*cursor));
    else
        unsetCursor();
}

// A press on a part belongs to that part until the left button (or the last
// one) is let go; one outside every part belongs to the picture (its rubber
// band).
bool CQtPictureWidget::MouseEvent(QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    QPoint pos = me->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!m_captured && !m_pictureCaptured) {
            m_captured = PartAt(pos);
            m_pictureCaptured = m_captured == nullptr;
        }
        return Forward(m_captured ? m_captured : m_control, event);
    case QEvent::MouseMove:
        if (m_captured || m_pictureCaptured)
            return Forward(m_captured ? m_captured : m_control, event);
        if (!SetHot(PartAt(pos), pos))
            return false;
        return Forward(m_hot ? m_hot : m_control, event);
    case QEvent::MouseButtonRelease: {
        CControlUI* target = m_captured ? m_captured : m_control;
        if (me->button() == Qt::LeftButton || me->buttons() == Qt::NoButton) {
            m_captured = nullptr;
            m_pictureCaptured = false;
        }
        return Forward(target, event) && SetHot(PartAt(pos), pos);
    }
    default:
        return true;
    }
}

// The button step buttons away from the focused one (from before the first
// or after the last without one), round the picture; null without buttons.
CControlUI* CQtPictureWidget::StepPart(int step) const {
    std::vector<CControlUI*> parts = Parts();
    parts.erase(std::remove_if(parts.begin(), parts.end(),
                               [](CControlUI* p) {
                                   return !p->IsMouseEnabled() || !dynamic_cast<CButtonUI*>(p);
                               }),
                parts.end());
    if (parts.empty())
        return nullptr;
    auto it = std::find(parts.begin(), parts.end(), m_focus);
    int n = static_cast<int>(parts.size());
    int at = it == parts.end() ? (step > 0 ? -1 : 0) : static_cast<int>(it - parts.begin());
    return parts[static_cast<size_t>(((at + step) % n + n) % n)];
}

void CQtPictureWidget::MoveFocus(int step) {
    if (CControlUI* part = StepPart(step))
        FocusPart(*part);
}

// Arrow keys move the focus from button to button; space and Enter press
// the focused one. Tab and Escape are not the picture's (the focus chain's
// and the window's): false for them, and for Enter without a button.
bool CQtPictureWidget::KeyEvent(QEvent* event) {
    auto* ke = static_cast<QKeyEvent*>(event);
    switch (ke->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    case Qt::Key_Left:
    case Qt::Key_Up:
        MoveFocus(-1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        MoveFocus(1);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_focus) {
            Press(*m_focus);
            return true;
        }
        return false;
    default:
        return Forward(m_control, event);
    }
}

bool CQtPictureWidget::ToolTipEvent(QEvent* event) {
    auto* he = static_cast<QHelpEvent*>(event);
    CControlUI* part = PartAt(he->pos());
    QString tip = part ? QString::fromStdString(part->GetToolTip()) : QString();
    if (!tip.isEmpty()) {
        QToolTip::showText(he->globalPos(), tip, this, PartRect(*part));
        return true;
    }
    if (!toolTip().isEmpty())
        return QWidget::event(event);
    QToolTip::hideText();
    event->ignore();
    return true;
}

bool CQtPictureWidget::event(QEvent* e) {
    if (!m_control)
        return QWidget::event(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        MouseEvent(e);
        return true;
    case QEvent::Enter: {
        QPoint pos = static_cast<QEnterEvent*>(e)->position().toPoint();
        if (Forward(m_control, e))
            SetHot(PartAt(pos), pos);
        return true;
    }
    case QEvent::Leave:
        if (SetHot(nullptr, {}))
            Forward(m_control, e);
        return true;
    case QEvent::ContextMenu: {
        CControlUI* part = PartAt(static_cast<QContextMenuEvent*>(e)->pos());
        Forward(part ? part : m_control, e);
        return true;
    }
    case QEvent::Wheel:
        Forward(m_control, e);
        return true;
    case QEvent::KeyPress: {
        QPointer<QWidget> alive(this);
        if (KeyEvent(e) || !alive)
            return true;
        return QWidget::event(e);
    }
    case QEvent::ToolTip:
        return ToolTipEvent(e);
    case QEvent::FocusIn: {
        // Reached with Tab, the picture shows which button the keys act on.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (!m_focus && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            m_focus = StepPart(reason == Qt::TabFocusReason ? 1 : -1);
        [[fallthrough]];
    }
    case QEvent::FocusOut:
        if (Forward(m_focus ? m_focus : m_control, e) && m_focus)
            update(PartRect(*m_focus));
        return QWidget::event(e);
    default:
        return QWidget::event(e);
    }
}

void CQtPictureWidget::ComposeBackdrop(int dpi) {
    m_backdropShown.BeginPaint(true);
    m_backdrop.Compose(*this, dpi, [this, dpi](QPainter& painter) {
        const DuiPoint o = Origin();
        CQtRenderContext ctx(painter, QPoint(o.x, o.y), dpi, &m_backdropShown);
        m_control->DoPaint(ctx);
    });
    m_backdropShown.EndPaint();
}

void CQtPictureWidget::CollectParts() {
    m_parts.clear();
    ForEachShownPart(*m_control,
                     [this](CControlUI& part) { m_parts.emplace_back(&part, PartRect(part)); });
}

// Each rectangle of the region alone (a clip of one rectangle lets Qt copy
// pictures instead of blending them span by span): the backdrop under it,
// then the parts that meet it in painting order.
void CQtPictureWidget::paintEvent(QPaintEvent* e) {
    if (!m_control)
        return;
    CQtImageCache::CheckSkinFolder();
    const int dpi = DpiOf(*m_control);
    if (!m_backdrop.Matches(*this, dpi))
        ComposeBackdrop(dpi);
    CollectParts();
    m_changed = QRect();
    const QRegion& region = e->region();
    const DuiPoint o = Origin();
    {
        QPainter painter(this);
        CQtRenderContext ctx(painter, QPoint(o.x, o.y), dpi, &m_shown);
        m_shown.BeginPaint(region.rectCount() == 1 && region.boundingRect().contains(rect()));
        const bool plain = region.rectCount() == 1; // Qt's clip is that rectangle
        for (const QRect& r : region) {
            if (!plain)
                painter.setClipRect(r);
            m_backdrop.Paint(painter, r);
            for (const auto& [part, rc] : m_parts)
                if (rc.left() <= r.right() && r.left() <= rc.right() && rc.top() <= r.bottom() &&
                    r.top() <= rc.bottom())
                    part->DoPaint(ctx);
        }
        m_shown.EndPaint();
    }
    if (!ShowsFocus(*this) || !m_focus)
        return;
    // The button the keys act on.
    PaintFocusFrame(*this, PartRect(*m_focus));
}

// A hidden picture shows nothing: its pictures and its backdrop go, and the
// hovered button is left.
void CQtPictureWidget::hideEvent(QHideEvent* e) {
    m_shown.Release();
    m_backdrop.Release();
    m_backdropShown.Release();
    SetHot(nullptr, {});
    QWidget::hideEvent(e);
}

} // namespace DuiLib
