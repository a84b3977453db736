/*
 * Gives Qt an accessible pane for each picture widget, whose children are the picture's shown
 * parts in painting order. Every child query takes Parts() anew and asks the picture for the
 * part's interface. The children therefore follow whatever is shown at the time of the call.
 */
#include "ui/qt/CQtPictureAccessible.h"

#include "ui/qt/CQtPartAccessible.h"
#include "ui/qt/CQtPictureWidget.h"

#include <algorithm>

namespace DuiLib {

namespace {

// Qt calls this for objects that have no interface yet; returning null leaves anything that is not
// a picture widget to other factories or to Qt's defaults.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* picture = dynamic_cast<CQtPictureWidget*>(object))
        return new CQtPictureAccessible(picture);
    return nullptr;
}

} // namespace

CQtPictureAccessible::CQtPictureAccessible(CQtPictureWidget* picture)
    : QAccessibleWidget(picture, QAccessible::Pane) {}

void CQtPictureAccessible::Install() {
    // The static initialiser runs once per program, so the calls from each picture's constructor
    // add the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

CQtPictureWidget* CQtPictureAccessible::Picture() const {
    return static_cast<CQtPictureWidget*>(widget());
}

int CQtPictureAccessible::childCount() const {
    return static_cast<int>(Picture()->Parts().size());
}

QAccessibleInterface* CQtPictureAccessible::child(int index) const {
    std::vector<CControlUI*> parts = Picture()->Parts();
    if (index < 0 || index >= static_cast<int>(parts.size()))
        return nullptr;
    return Picture()->AccessibleOf(parts[static_cast<size_t>(index)]);
}

int CQtPictureAccessible::indexOfChild(const QAccessibleInterface* child) const {
    auto* part = dynamic_cast<const CQtPartAccessible*>(child);
    if (!part)
        return -1;
    std::vector<CControlUI*> parts = Picture()->Parts();
    auto it = std::find(parts.begin(), parts.end(), part->Part());
    return it == parts.end() ? -1 : static_cast<int>(it - parts.begin());
}

// Qt passes screen coordinates, which are mapped into the picture before the part lookup.
QAccessibleInterface* CQtPictureAccessible::childAt(int x, int y) const {
    CControlUI* part = Picture()->PartAt(Picture()->mapFromGlobal(QPoint(x, y)));
    return part ? Picture()->AccessibleOf(part) : nullptr;
}

QAccessibleInterface* CQtPictureAccessible::focusChild() const {
    CControlUI* part = Picture()->hasFocus() ? Picture()->FocusedPart() : nullptr;
    return part ? Picture()->AccessibleOf(part) : nullptr;
}

} // namespace DuiLib
