#pragma once

#include <QAccessibleActionInterface>
#include <QPointer>

namespace DuiLib {

class CControlUI;
class CQtPictureWidget;

// A key or light button of a device picture as assistive technology sees
// it: a button named by its tooltip (else its text, else its control name,
// which is also its description) that can be pressed; a graphic when it
// takes no mouse input, static text for a label. It lives as long as the
// control; the picture widget registers and drops it.
class CQtPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CQtPartAccessible(CQtPictureWidget* picture, CControlUI* part);

    CControlUI* Part() const { return m_part; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool Pressable() const;

    QPointer<CQtPictureWidget> m_picture;
    CControlUI* m_part;
};

} // namespace DuiLib
