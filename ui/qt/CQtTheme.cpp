#include "ui/CPaintManagerUI.h"
#include "ui/qt/CQtBackend.h"

#include <QApplication>
#include <QPalette>

namespace DuiLib {

namespace {

// Charcoal surfaces, one electric-cyan accent, 1-pixel lines, rounded corners.
const char* kStyle = R"(
QWidget#zorvekWindow { background: #15171c; }
QToolTip { color: #e3e7ee; background: #23262e; border: 1px solid #3a3f4b; padding: 4px 6px; }
QPushButton { color: #e3e7ee; background: #2c3039; border: 1px solid #3a3f4b; border-radius: 6px;
              padding: 4px 12px; }
QPushButton:hover { background: #343945; border-color: #4a5060; }
QPushButton:pressed, QPushButton:checked { background: #0e9fb8; color: #15171c; border-color: #22d3ee; }
QPushButton:disabled { color: #5c6270; background: #1f2229; }
QLineEdit { color: #e3e7ee; background: #1b1e25; border: 1px solid #3a3f4b; border-radius: 5px;
            padding: 2px 6px; selection-background-color: #0e9fb8; }
QLineEdit:hover { border-color: #4a5060; }
QLineEdit:focus { border-color: #22d3ee; }
QLineEdit:disabled { color: #5c6270; }
QComboBox { color: #e3e7ee; background: #23262e; border: 1px solid #3a3f4b; border-radius: 6px;
            padding: 2px 8px; }
QComboBox:hover { border-color: #4a5060; }
QComboBox:on { border-color: #22d3ee; }
QComboBox::drop-down { border: none; width: 22px; }
QComboBox::down-arrow { image: url(%1Control/combo_arrow.png); width: 14px; height: 14px; }
QComboBox QAbstractItemView { color: #e3e7ee; background: #23262e; border: 1px solid #3a3f4b;
                              selection-background-color: #0e9fb8; selection-color: #15171c;
                              outline: 0; }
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
QProgressBar { background: #2c3039; border: none; border-radius: 3px; }
QProgressBar::chunk { background: #22d3ee; border-radius: 3px; }
QScrollArea { background: transparent; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }
QScrollBar::handle:vertical { background: #3a3f4b; border-radius: 4px; min-height: 24px; }
QScrollBar::handle:vertical:hover { background: #4a5060; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QMenu { color: #e3e7ee; background: #23262e; border: 1px solid #3a3f4b; padding: 4px; }
QMenu::item { padding: 6px 24px 6px 14px; border-radius: 4px; }
QMenu::item:selected { background: #0e9fb8; color: #15171c; }
QMenu::separator { height: 1px; background: #3a3f4b; margin: 4px 8px; }
QFileDialog, QDialog { background: #1b1e25; color: #e3e7ee; }
)";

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
    // The arrow picture comes from the skin folder.
    app.setStyleSheet(
        QString::fromUtf8(kStyle).arg(QString::fromStdString(CPaintManagerUI::GetResourcePath())));
}

} // namespace DuiLib
