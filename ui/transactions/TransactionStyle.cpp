#include "transactions/TransactionStyle.h"

#include <QWidget>

namespace saldovyn {

namespace {

constexpr char kStyleSheet[] = R"(
QPushButton[role="pill"], QPushButton[role="pillActive"], QPushButton[role="pillGrey"] {
    border-radius: 14px; padding: 5px 14px; font-size: 13px;
}
QPushButton[role="pill"] { background: white; color: #343a40; border: 1px solid #ced4da; }
QPushButton[role="pill"]:hover { background: #e7f1ff; border-color: #80bdff; }
QPushButton[role="pillActive"] { background: #007bff; color: white; border: 1px solid #007bff; }
QPushButton[role="pillGrey"] { background: #6c757d; color: white; border: 1px solid #6c757d; }
QPushButton[role="pill"]:focus, QPushButton[role="pillActive"]:focus,
QPushButton[role="pillGrey"]:focus { border: 2px solid #80bdff; }
QPushButton[role="pill"]:disabled { color: #adb5bd; border-color: #e9ecef; background: #f8f9fa; }
QPushButton[role="suggestionPill"] { border-radius: 14px; padding: 5px 14px; font-size: 13px;
    background: #e7f1ff; color: #004085; border: 1px dashed #007bff; }
QPushButton[role="suggestionPill"]:focus { border: 2px dashed #0056b3; }
QPushButton[role="small"] { background: white; color: #343a40; border: 1px solid #ced4da;
    border-radius: 6px; padding: 6px 12px; font-size: 13px; }
QPushButton[role="small"]:hover { background: #f1f3f5; }
QPushButton[role="small"]:disabled { color: #adb5bd; border-color: #e9ecef; }
QPushButton[role="small"]:focus { border: 2px solid #80bdff; }
QPushButton[role="cross"] { background: transparent; color: #dc3545; border: none;
    font-size: 16px; font-weight: 600; padding: 0px 6px; }
QPushButton[role="cross"]:hover { color: #a71d2a; }
QPushButton[role="cross"]:focus { border: 1px solid #80bdff; border-radius: 4px; }
QPushButton[role="toggle"] { background: white; color: #343a40; border: 1px solid #ced4da;
    border-radius: 6px; padding: 8px 18px; font-size: 14px; }
QPushButton[role="toggle"]:checked { background: #007bff; color: white; border-color: #007bff; }

QLabel[role="monthTitle"] { font-size: 18px; font-weight: 600; color: #2c3e50; }
QLabel[role="sectionLabel"] { font-size: 12px; font-weight: 600; color: #6c757d; }
QLabel[role="cardLabel"] { font-size: 12px; font-weight: 600; color: #6c757d; }
QLabel[role="cardValue"] { font-size: 24px; font-weight: 700; }
QLabel[role="chip"] { background: #f8f9fa; border: 1px solid #e9ecef; border-radius: 14px;
    padding: 6px 12px; font-size: 13px; color: #343a40; }
QLabel[role="emptyLine"] { color: #6c757d; font-size: 14px; }
QLabel[role="warningTitle"] { color: #dc3545; font-weight: 700; }

QFrame[role="card"] { background: white; border: 1px solid #e3e6ea; border-radius: 10px; }
QFrame[role="pickerPanel"] { background: white; border: 1px solid #ced4da; border-radius: 8px; }
QFrame[role="warningsBox"] { background: #fff5f5; border: 1px solid #dc3545; border-radius: 6px; }
QLabel[role="duplicatesBox"] { background: #fff3cd; border: 1px solid #ffeeba; color: #856404;
    border-radius: 6px; padding: 8px 10px; }

QPlainTextEdit[role="paste"] { font-family: "DejaVu Sans Mono", monospace; font-size: 12px;
    border: 1px solid #ced4da; border-radius: 6px; background: white; }
QLabel[role="dialogSection"] { font-size: 14px; font-weight: 600; color: #343a40; }
QTableView#monthTable, QTableView#previewTable { background: white; border: 1px solid #e3e6ea;
    border-radius: 8px; gridline-color: #f1f3f5; }
QTableView#monthTable QHeaderView::section, QTableView#previewTable QHeaderView::section {
    background: #f8f9fa; color: #495057; font-weight: 600; border: none;
    border-bottom: 2px solid #dee2e6; padding: 8px 10px; }
QTableView#previewTable QHeaderView::section { padding: 5px 6px; }
)";

}  // namespace

void applyTransactionStyle(QWidget* widget) {
    widget->setStyleSheet(QString::fromUtf8(kStyleSheet));
}

}  // namespace saldovyn
