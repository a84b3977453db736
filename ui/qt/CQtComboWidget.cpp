/*
 * A QComboBox that mirrors a combo control's row texts and its current row. A choice made by the
 * user goes back through SelectItem, while refreshes set the box with its signals blocked.
 */
#include "ui/qt/CQtComboWidget.h"

#include "ui/CComboUI.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/QtPaint.h"

#include <QSignalBlocker>

namespace DuiLib {

CQtComboWidget::CQtComboWidget(CComboUI* control, QWidget* parent)
    : QComboBox(parent), m_control(control) {
    // Qt emits activated only for a choice the user makes, not for setCurrentIndex.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_control)
            m_control->SelectItem(index, true, true);
    });
    Refresh(kPeerAll);
}

void CQtComboWidget::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    if (ShowsFocus(*this))
        PaintFocusFrame(*this);
}

void CQtComboWidget::Refresh(uint32_t) {
    if (!m_control)
        return;
    // Keeps clear, addItems and setCurrentIndex from emitting the box's signals during the copy.
    QSignalBlocker block(this);
    QStringList items;
    for (int i = 0; i < m_control->GetCount(); ++i)
        items << QString::fromStdString(m_control->GetItemText(i));
    QStringList current;
    for (int i = 0; i < count(); ++i)
        current << itemText(i);
    // The rows are rebuilt only when the texts differ; ["A","B"] against ["A","B"] keeps them. The
    // index is set on every refresh.
    if (items != current) {
        clear();
        addItems(items);
    }
    setCurrentIndex(m_control->GetCurSel());
}

// The themed look's rules are set when the widget first comes on screen: a
// page nobody opens costs nothing for them.
void CQtComboWidget::showEvent(QShowEvent* e) {
    CQtBackend::StyleWidget(*this);
    QComboBox::showEvent(e);
}

} // namespace DuiLib
