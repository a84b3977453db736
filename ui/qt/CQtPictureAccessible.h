#pragma once

#include <QAccessibleWidget>

namespace DuiLib {

class CQtPictureWidget;

// What assistive technology sees of a device picture: a pane whose
// children are its shown key and light buttons (CQtPartAccessible).
class CQtPictureAccessible : public QAccessibleWidget {
public:
    explicit CQtPictureAccessible(CQtPictureWidget* picture);
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Makes Qt ask this class for every picture widget (once per program).
    static void Install();

private:
    CQtPictureWidget* Picture() const;
};

} // namespace DuiLib
