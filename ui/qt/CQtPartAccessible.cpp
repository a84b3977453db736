/*
 * Presents one part of a picture widget to Qt accessibility. Each query reads the control and the
 * picture afresh, so name, role, state and screen rectangle follow the control's current values.
 * The picture widget creates these objects in AccessibleOf and deletes them in PartGone and
 * Detach, and a press goes back through the picture's Press.
 */
#include "ui/qt/CQtPartAccessible.h"

#include "ui/CButtonUI.h"
#include "ui/qt/CQtPictureWidget.h"

#include <QWindow>

namespace DuiLib {

CQtPartAccessible::CQtPartAccessible(CQtPictureWidget* picture, CControlUI* part)
    : m_picture(picture), m_part(part) {}

// The picture is held by a QPointer, so once that widget is destroyed this turns false and every
// query below gives its empty answer.
bool CQtPartAccessible::isValid() const {
    return m_picture && m_part;
}

QWindow* CQtPartAccessible::window() const {
    return m_picture ? m_picture->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CQtPartAccessible::parent() const {
    return m_picture ? QAccessible::queryAccessibleInterface(m_picture.data()) : nullptr;
}

QString CQtPartAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    QString name = QString::fromStdString(m_part->GetName());
    switch (t) {
    // The tooltip comes first, then the control's text, then its name; a part with none of these
    // gets an empty name.
    case QAccessible::Name: {
        QString tip = QString::fromStdString(m_part->GetToolTip());
        if (!tip.isEmpty())
            return tip;
        QString text = QString::fromStdString(m_part->GetText());
        return text.isEmpty() ? name : text;
    }
    case QAccessible::Description:
        return name;
    default:
        return {};
    }
}

QRect CQtPartAccessible::rect() const {
    if (!isValid())
        return {};
    // PartRect is relative to the picture. For example, a part at (10, 20), 30 by 15, in a picture
    // whose top left is at (100, 200) on screen reports (110, 220), 30 by 15.
    QRect local = m_picture->PartRect(*m_part);
    return QRect(m_picture->mapToGlobal(local.topLeft()), local.size());
}

bool CQtPartAccessible::Pressable() const {
    return isValid() && m_part->IsMouseEnabled() && dynamic_cast<CButtonUI*>(m_part);
}

QAccessible::Role CQtPartAccessible::role() const {
    if (Pressable())
        return QAccessible::Button;
    if (isValid() && dynamic_cast<CLabelUI*>(m_part))
        return QAccessible::StaticText;
    return QAccessible::Graphic;
}

QAccessible::State CQtPartAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.invisible = !m_part->IsVisible() || !m_picture->isVisible();
    s.disabled = !m_part->IsEnabled();
    s.focusable = Pressable();
    // Focus counts only while the picture itself holds the keyboard focus.
    s.focused = m_picture->hasFocus() && m_picture->FocusedPart() == m_part;
    if (auto* button = dynamic_cast<CButtonUI*>(m_part)) {
        s.pressed = button->IsPushed();
        s.hotTracked = button->IsHot();
    }
    return s;
}

void* CQtPartAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList CQtPartAccessible::actionNames() const {
    if (!Pressable() || !m_part->IsEnabled())
        return {};
    return {pressAction()};
}

void CQtPartAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && Pressable() && m_part->IsEnabled())
        m_picture->Press(*m_part);
}

} // namespace DuiLib
