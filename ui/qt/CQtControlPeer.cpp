/*
 * Binds one control to its Qt widget, and to the scroll area that wraps it if there is one. Update
 * turns change flags into geometry, state and repaint calls on the widget. Widget geometry is the
 * control's position minus its parent control's position, because the parent's widget (or its
 * scroll canvas) hosts the child. The peer ends the widget's life: it detaches the widget from the
 * control, hides it and deletes it later.
 */
#include "ui/qt/CQtControlPeer.h"

#include "ui/CContainerUI.h"
#include "ui/CListUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/qt/CQtPictureWidget.h"
#include "ui/qt/IQtControlWidget.h"
#include "ui/qt/QtInput.h"
#include "ui/qt/QtPaint.h"

#include <QScrollArea>
#include <QScrollBar>

namespace DuiLib {

CQtControlPeer::CQtControlPeer(CControlUI& control, QWidget* widget, QScrollArea* scroll)
    : m_control(control), m_widget(widget), m_scroll(scroll) {}

QPoint CQtControlPeer::ParentOrigin() const {
    CControlUI* parent = m_control.GetParent();
    if (!parent)
        return QPoint(0, 0);
    auto* peer = dynamic_cast<CQtControlPeer*>(parent->GetPeer());
    // A parent without a Qt control peer gives the origin 0,0.
    return peer ? peer->ChildOrigin() : QPoint(0, 0);
}

CQtControlPeer::~CQtControlPeer() {
    if (!m_widget)
        return;
    // Detaching first means that events arriving before the deferred delete find no control.
    if (auto* link = dynamic_cast<IQtControlWidget*>(m_widget.data()))
        link->Detach();
    if (m_scroll)
        if (auto* link = dynamic_cast<IQtControlWidget*>(m_scroll->widget()))
            link->Detach();
    m_widget->hide();
    // Later: the widget may be the one whose event is being handled now.
    m_widget->deleteLater();
}

QWidget* CQtControlPeer::ChildHost() const {
    // The children of a scrolling container live in the canvas inside the area.
    if (m_scroll)
        return m_scroll->widget();
    return m_widget;
}

QPoint CQtControlPeer::ChildOrigin() const {
    const DuiRect& rc = m_control.GetPos();
    return QPoint(rc.left, rc.top);
}

void CQtControlPeer::UpdateGeometry() {
    const DuiRect& rc = m_control.GetPos();
    QPoint origin = ParentOrigin();
    // A parent at (10,20) and a child at (15,40) put the child's widget at (5,20).
    m_widget->setGeometry(rc.left - origin.x(), rc.top - origin.y(), rc.Width(), rc.Height());
    if (!m_scroll)
        return;
    auto* container = dynamic_cast<CContainerUI*>(&m_control);
    if (!container)
        return;
    DuiSize content = container->GetContentSize();
    QSize viewport = m_scroll->viewport()->size();
    DuiRect inset = container->GetInset();
    // The canvas is at least as large as the viewport and the control, and as tall as the content
    // plus its insets. A 300x200 viewport, a 300x220 control, content 500 high and insets 4 and 4
    // give 300x508.
    m_scroll->widget()->resize(
        std::max(viewport.width(), rc.Width()),
        std::max({viewport.height(), rc.Height(), content.cy + inset.top + inset.bottom}));
}

void CQtControlPeer::UpdateState(uint32_t changes) {
    if (changes & kPeerVisible)
        m_widget->setVisible(m_control.IsOwnVisible() && m_control.IsVisible());
    if (changes & kPeerEnabled)
        m_widget->setEnabled(m_control.IsEnabled());
    if (changes & kPeerText) {
        m_widget->setToolTip(QString::fromStdString(m_control.GetToolTip()));
        // An empty cursor name leaves the widget's cursor as it is.
        if (!m_control.GetCursor().empty())
            m_widget->setCursor(CursorShapeFor(m_control.GetCursor()));
    }
    // A root with an opaque colour covers its window: the window's own
    // (style sheet) background beneath it is not painted under every
    // repainted light.
    if ((changes & kPeerLook) && !m_control.GetParent() && m_widget->parentWidget())
        m_widget->parentWidget()->setAttribute(Qt::WA_OpaquePaintEvent,
                                               (m_control.GetBkColor() >> 24) == 0xFF);
    if (changes & (kPeerLook | kPeerText)) {
        // Native widgets take the control's font at the window's scale.
        int dpi = m_control.GetManager() ? m_control.GetManager()->GetDPI().GetDPI() : 96;
        m_widget->setFont(FontFor(m_control.GetFont(), dpi));
    }
    if (changes & kPeerFocus)
        m_widget->setFocus();
    if (m_scroll && (changes & kPeerValue)) {
        // Scrolls so that the bottom of the row to keep visible comes into view, measured from the
        // list's top: a list top of 100 and a row bottom of 340 give y 240.
        if (auto* list = dynamic_cast<CListUI*>(&m_control))
            if (CControlUI* row = list->GetItemAt(list->GetEnsureVisible()))
                m_scroll->ensureVisible(0, row->GetPos().bottom - m_control.GetPos().top, 0, 0);
    }
}

void CQtControlPeer::Update(uint32_t changes) {
    if (!m_widget)
        return;
    if (changes & kPeerGeometry)
        UpdateGeometry();
    UpdateState(changes);
    // The widget is refreshed first, then the canvas inside a scroll area.
    if (auto* link = dynamic_cast<IQtControlWidget*>(m_widget.data()))
        link->Refresh(changes);
    if (m_scroll)
        if (auto* link = dynamic_cast<IQtControlWidget*>(m_scroll->widget()))
            link->Refresh(changes);
    // A device picture over (or under) this widget keeps what lies beneath
    // its buttons; a change but of the focus may have changed that.
    if (changes & ~uint32_t{kPeerFocus})
        CQtPictureWidget::SomethingChanged(*m_widget);
}

} // namespace DuiLib
