/*
 * Gives the Qt widgets a dark look: ApplyTheme sets the palette of the application and of
 * tooltips, and StyleWidget picks style-sheet rules by widget type and sets them on that widget
 * alone. Rules are joined from fixed fragments, and the %1 marker in the combo arrow's URL becomes
 * the resource path from CPaintManagerUI. A widget that already carries a style sheet is left
 * unchanged, so each widget is styled at most once.
 */
#include "ui/CPaintManagerUI.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/CQtButtonWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolTip>
#include <initializer_list>

namespace DuiLib {

namespace {

// Charcoal surfaces, one electric-cyan accent, 1-pixel lines, rounded corners.
//
// The rules are set on the native widgets they style, not on the
// application: with an application style sheet Qt polishes every widget
// through its style-sheet style, and the thousands of canvas widgets of four
// device pages then cost about 15 MB for rules that never match them. The
// window's background and the tooltips take their colours from the palette.
const char* kButtonRules = R"(
QPushButton { color: #e3e7ee; background: #2c3039; border: 1px solid #3a3f4b; border-radius: 6px;
              padding: 4px 12px; }
QPushButton:hover { background: #343945; border-color: #4a5060; }
QPushButton:pressed, QPushButton:checked { background: #0e9fb8; color: #15171c; border-color: #22d3ee; }
QPushButton:disabled { color: #5c6270; background: #1f2229; }
)";
const char* kEditRules = R"(
QLineEdit { color: #e3e7ee; background: #1b1e25; border: 1px solid #3a3f4b; border-radius: 5px;
            padding: 2px 6px; selection-background-color: #0e9fb8; }
QLineEdit:hover { border-color: #4a5060; }
QLineEdit:focus { border-color: #22d3ee; }
QLineEdit:disabled { color: #5c6270; }
)";
// The resource path replaces %1 with nothing in between, so that path must end with a separator
// for the arrow picture to be found.
const char* kComboRules = R"(
QComboBox { color: #e3e7ee; background: #23262e; border: 1px solid #3a3f4b; border-radius: 6px;
            padding: 2px 8px; }
QComboBox:hover { border-color: #4a5060; }
QComboBox:on { border-color: #22d3ee; }
QComboBox::drop-down { border: none; width: 22px; }
QComboBox::down-arrow { image: url(%1Control/combo_arrow.png); width: 14px; height: 14px; }
QComboBox QAbstractItemView { color: #e3e7ee; background: #23262e; border: 1px solid #3a3f4b;
                              selection-background-color: #0e9fb8; selection-color: #15171c;
                              outline: 0; }
)";
const char* kSliderRules = R"(
QSlider::groove:horizontal { height: 6px; background: #2c3039; border-radius: 3px; }
QSlider::sub-page:horizontal { background: #22d3ee; border-radius: 3px; }
QSlider::handle:horizontal { width: 16px; height: 16px; margin: -5px 0; border-radius: 8px;
                             background: #e3e7ee; border: 2px solid #22d3ee; }
QSlider::handle:horizontal:hover { background: #7ef0ff; }
QSlider::groove:vertical { width: 6px; background: #2c3039; border-radius: 3px; }
QSlider::add-page:vertical { background: #22d3ee; border-radius: 3px; }
QSlider::handle:vertical { width: 16px; height: 16px; margin: 0 -5px; border-radius: 8px;
                           background: #e3e7ee; border: 2px solid #22d3ee; }
QSlider:disabled { opacity: 0.5; }
)";
const char* kProgressRules = R"(
QProgressBar { background: #2c3039; border: none; border-radius: 3px; }
QProgressBar::chunk { background: #22d3ee; border-radius: 3px; }
)";
const char* kScrollRules = R"(
QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }
QScrollBar::handle:vertical { background: #3a3f4b; border-radius: 4px; min-height: 24px; }
QScrollBar::handle:vertical:hover { background: #4a5060; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)";
const char* kMenuRules = R"(
QMenu { color: #e3e7ee; background: #23262e; border: 1px solid #3a3f4b; padding: 4px; }
QMenu::item { padding: 6px 24px 6px 14px; border-radius: 4px; }
QMenu::item:selected { background: #0e9fb8; color: #15171c; }
QMenu::separator { height: 1px; background: #3a3f4b; margin: 4px 8px; }
)";
const char* kDialogRules = R"(
QFileDialog, QDialog { background: #1b1e25; color: #e3e7ee; }
)";

// A scroll area shows what lies beneath it, and its scroll bar takes the
// rules (set on the area, they would reach every widget inside it).
void StyleScrollArea(QScrollArea& area) {
    // Both the area and its viewport stop filling their background, so what lies under them shows
    // through.
    area.setAutoFillBackground(false);
    area.viewport()->setAutoFillBackground(false);
    // Only the vertical scroll bar gets the scroll rules.
    area.verticalScrollBar()->setStyleSheet(QString::fromUtf8(kScrollRules));
}

// A button that draws itself gets no rules, so a style sheet does not take over its painting.
bool IsSelfDrawn(QPushButton& button) {
    auto* own = dynamic_cast<CQtButtonWidget*>(&button);
    return own && own->DrawsItself();
}

QString Rules(std::initializer_list<const char*> parts) {
    QString rules;
    for (const char* part : parts)
        rules += QString::fromUtf8(part);
    // The arrow picture comes from the skin folder.
    if (rules.contains(QLatin1String("%1")))
        rules = rules.arg(QString::fromStdString(CPaintManagerUI::GetResourcePath()));
    return rules;
}

} // namespace

void CQtBackend::ApplyTheme(QApplication& app) {
    QPalette p;
    p.setColor(QPalette::Window, QColor("#15171c"));
    p.setColor(QPalette::WindowText, QColor("#e3e7ee"));
    p.setColor(QPalette::Base, QColor("#1b1e25"));
    p.setColor(QPalette::AlternateBase, QColor("#23262e"));
    p.setColor(QPalette::Text, QColor("#e3e7ee"));
    p.setColor(QPalette::Button, QColor("#2c3039"));
    p.setColor(QPalette::ButtonText, QColor("#e3e7ee"));
    p.setColor(QPalette::Highlight, QColor("#22d3ee"));
    p.setColor(QPalette::HighlightedText, QColor("#15171c"));
    p.setColor(QPalette::ToolTipBase, QColor("#23262e"));
    p.setColor(QPalette::ToolTipText, QColor("#e3e7ee"));
    app.setPalette(p);
    // Tooltips keep a palette of their own, so it is set apart from the application's.
    QToolTip::setPalette(p);
}

void CQtBackend::StyleWidget(QWidget& widget) {
    // A widget that already has a style sheet keeps it; this check is what limits styling to a
    // single pass per widget.
    if (!widget.styleSheet().isEmpty())
        return;
    QString rules;
    // A file dialog is checked first and takes the button, edit, combo and scroll rules together,
    // since a sheet set on a widget also styles the widgets inside it.
    if (qobject_cast<QFileDialog*>(&widget))
        rules = Rules({kDialogRules, kButtonRules, kEditRules, kComboRules, kScrollRules});
    else if (auto* button = qobject_cast<QPushButton*>(&widget))
        rules = IsSelfDrawn(*button) ? QString() : Rules({kButtonRules});
    else if (qobject_cast<QLineEdit*>(&widget))
        rules = Rules({kEditRules});
    else if (qobject_cast<QComboBox*>(&widget))
        rules = Rules({kComboRules, kScrollRules});
    else if (qobject_cast<QSlider*>(&widget))
        rules = Rules({kSliderRules});
    else if (qobject_cast<QProgressBar*>(&widget))
        rules = Rules({kProgressRules});
    else if (auto* area = qobject_cast<QScrollArea*>(&widget))
        StyleScrollArea(*area);
    else if (qobject_cast<QMenu*>(&widget))
        rules = Rules({kMenuRules});
    if (!rules.isEmpty())
        widget.setStyleSheet(rules);
}

} // namespace DuiLib
