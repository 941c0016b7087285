#include "widgets/Theme.h"

#include <QStyle>
#include <QWidget>

#include "widgets/Accessibility.h"

namespace saldovyn::theme {

namespace {

// Kept in one place so every view looks the same; roles are documented by the
// helpers in Widgets.h that set them.
constexpr char kStyleSheet[] = R"(
QWidget#contentArea, QWidget#contentViewport { background: #f6f6f6; }

QLabel[role="heading"] { font-size: 26px; font-weight: 600; color: #2c3e50; }
QLabel[role="loading"] { color: #6c757d; font-size: 15px; }
QLabel[role="muted"] { color: #6c757d; }
QLabel[role="small"] { color: #6c757d; font-size: 12px; }
QLabel[role="error"] { color: #dc3545; font-size: 12px; }
QLabel[role="warning"] { color: #856404; background: #fff3cd; border: 1px solid #ffeeba;
                         border-radius: 6px; padding: 8px 10px; }
QLabel[role="mono"] { font-family: "DejaVu Sans Mono", monospace; font-size: 12px;
                      color: #343a40; background: #f1f3f5; border: 1px solid #dee2e6;
                      border-radius: 4px; padding: 7px 9px; }

QFrame[role="panel"] { background: white; border: 1px solid #e3e6ea; border-radius: 10px; }
QFrame[role="dangerPanel"] { background: #fff5f5; border: 1px solid #f1aeb5; border-radius: 10px; }
QLabel[role="panelTitle"] { font-size: 17px; font-weight: 600; color: #2c3e50; }
QLabel[role="dangerTitle"] { font-size: 17px; font-weight: 600; color: #dc3545; }

QPushButton[role="primary"], QPushButton[role="secondary"], QPushButton[role="danger"],
QPushButton[role="outline"] {
    border-radius: 6px; padding: 9px 18px; font-size: 14px; font-weight: 600;
}
QPushButton[role="primary"] { background: #007bff; color: white; border: 1px solid #007bff; }
QPushButton[role="primary"]:hover { background: #0069d9; border-color: #0062cc; }
QPushButton[role="secondary"] { background: #6c757d; color: white; border: 1px solid #6c757d; }
QPushButton[role="secondary"]:hover { background: #5a6268; }
QPushButton[role="danger"] { background: #dc3545; color: white; border: 1px solid #dc3545; }
QPushButton[role="danger"]:hover { background: #c82333; }
QPushButton[role="outline"] { background: white; color: #007bff; border: 1px solid #007bff; }
QPushButton[role="outline"]:hover { background: #e7f1ff; }
QPushButton[role="primary"]:disabled, QPushButton[role="secondary"]:disabled,
QPushButton[role="danger"]:disabled, QPushButton[role="outline"]:disabled {
    background: #6c757d; border-color: #6c757d; color: #e9ecef;
}

QLineEdit[role="field"] { border: 1px solid #ced4da; border-radius: 6px; padding: 8px 10px;
                          background: white; font-size: 14px; color: #212529; }
QLineEdit[role="field"]:focus { border: 1px solid #80bdff; }

QCheckBox[role="switch"] { font-size: 14px; color: #212529; spacing: 8px; }

QFrame[role="dialogPanel"] { background: white; border-radius: 10px; }
QLabel[role="dialogTitle"] { font-size: 19px; font-weight: 600; color: #2c3e50; }

QWidget#mainLayout QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QWidget#mainLayout QScrollBar::handle:vertical { background: #c1c7cd; border-radius: 3px;
                                                      min-height: 40px; }
QWidget#mainLayout QScrollBar::handle:vertical:hover { background: #9aa2aa; }
QWidget#mainLayout QScrollBar::add-line, QWidget#mainLayout QScrollBar::sub-line {
    height: 0px; }
QWidget#mainLayout QScrollBar::add-page, QWidget#mainLayout QScrollBar::sub-page {
    background: transparent; }

QWidget#sidebar { background: #2c3e50; }
QWidget#sidebar QLabel { color: white; }
QLabel[role="sidebarBrand"] { color: rgba(255, 255, 255, 0.6); font-size: 10px; font-weight: 600; }
QLabel[role="sidebarTitle"] { color: white; font-size: 22px; font-weight: 700; }
QFrame[role="sidebarRule"] { background: rgba(255, 255, 255, 0.12); border: none; }
QLabel[role="userIndicator"] { color: rgba(255, 255, 255, 0.85); font-size: 13px; }
QPushButton[role="nav"] {
    text-align: left; padding: 11px 20px 11px 17px; border: none;
    border-left: 3px solid transparent; background: transparent;
    color: rgba(255, 255, 255, 0.72); font-size: 14px;
}
QPushButton[role="nav"]:hover { background: rgba(255, 255, 255, 0.06); color: white; }
QPushButton[role="nav"][current="true"] {
    background: rgba(255, 255, 255, 0.12); color: white; border-left: 3px solid #3498db;
}
QPushButton[role="logout"] {
    text-align: left; padding: 9px 14px; border-radius: 6px;
    border: 1px solid rgba(255, 255, 255, 0.2); background: transparent;
    color: rgba(255, 255, 255, 0.85); font-size: 14px;
}
QPushButton[role="logout"]:hover { background: rgba(255, 255, 255, 0.08); color: white; }

QFrame[role="startCard"] { background: white; border-radius: 14px; }
QLabel[role="startBrand"] { color: #6c757d; font-size: 11px; font-weight: 600; }
QLabel[role="startTitle"] { color: #2c3e50; font-size: 34px; font-weight: 700; }
QLabel[role="startSubtitle"] { color: #6c757d; font-size: 14px; }
QLabel[role="startHeading"] { color: #343a40; font-size: 16px; font-weight: 600; }
QScrollArea#profileScroll, QWidget#profileList { background: transparent; border: none; }
QWidget#startPage QScrollBar:vertical { background: transparent; width: 8px; margin: 0px; }
QWidget#startPage QScrollBar::handle:vertical { background: #ced4da; border-radius: 3px;
                                                        min-height: 30px; }
QWidget#startPage QScrollBar::add-line, QWidget#startPage QScrollBar::sub-line {
    height: 0px; }
QWidget#startPage QScrollBar::add-page, QWidget#startPage QScrollBar::sub-page {
    background: transparent; }
QPushButton[role="profile"] {
    text-align: left; padding: 12px 16px; font-size: 15px; color: #212529;
    background: #f8f9fa; border: 1px solid #dee2e6; border-radius: 8px;
}
QPushButton[role="profile"]:hover { background: #e9f2ff; border-color: #80bdff; }

QFrame[role="helpSection"] { background: #f8f9fa; border: 1px solid #e9ecef;
                             border-left: 4px solid #007bff; border-radius: 8px; }
QFrame[role="goalBox"] { background: white; border: 1px solid #dee2e6; border-radius: 8px; }
QLabel[role="goalTitle"] { color: #007bff; font-size: 15px; font-weight: 600; }
QLabel[role="goalQuestion"] { color: #6c757d; font-style: italic; }
QLabel[role="body"] { color: #343a40; font-size: 14px; }
)";

void repolish(QWidget* widget) {
    if (!widget->style()) return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace

void applyTheme(QWidget* topLevel) {
    installAccessibility();
    topLevel->setStyleSheet(QString::fromUtf8(kStyleSheet));
}

void setRole(QWidget* widget, const char* role) {
    widget->setProperty("role", QString::fromLatin1(role));
    repolish(widget);
}

void setStyleFlag(QWidget* widget, const char* name, bool value) {
    widget->setProperty(name, value);
    repolish(widget);
}

}  // namespace saldovyn::theme
