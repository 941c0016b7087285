/*
 * Holds the application's style sheets as text with palette names and hands them out as finished
 * Qt style sheets for a given look. A request goes through styleSheet, which on the first use of a
 * look runs every source in kSheets through StyleSource::expand and keeps the results for the rest
 * of the program. The Sheet value is used directly as an index, both into the table and into the
 * kept texts, so the table's order matters and is checked while compiling. Role names and colours
 * in the sheets are checked then too, by StyleSource's constructor.
 */
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "widgets/StyleSource.h"
#include "widgets/Theme.h"

namespace saldovyn::theme {

namespace {

// The shared sheet on every window; roles are documented by the helpers in
// Widgets.h that set them.
constexpr StyleSource kWindowSheet{R"(
QWidget#contentArea, QWidget#contentViewport { background: @content; }

QLabel[role="heading"] { font-size: 26px; font-weight: 600; color: @heading; }
QLabel[role="loading"] { color: @muted; font-size: 15px; }
QLabel[role="muted"] { color: @muted; }
QLabel[role="small"] { color: @muted; font-size: 12px; }
QLabel[role="error"] { color: @dangerText; font-size: 12px; }
QLabel[role="warning"] { color: @warningInk; background: @warningTint; border: 1px solid @warningBorder;
                         border-radius: 6px; padding: 8px 10px; }
QLabel[role="mono"] { font-family: "DejaVu Sans Mono", monospace; font-size: 12px;
                      color: @inkBody; background: @grey150; border: 1px solid @grey300;
                      border-radius: 4px; padding: 7px 9px; }

QFrame[role="panel"] { background: @surface; border: 1px solid @panelBorder; border-radius: 10px; }
QFrame[role="dangerPanel"] { background: @dangerPanel; border: 1px solid @dangerPanelBorder; border-radius: 10px; }
QLabel[role="panelTitle"] { font-size: 17px; font-weight: 600; color: @heading; }
QLabel[role="dangerTitle"] { font-size: 17px; font-weight: 600; color: @dangerText; }

QPushButton[role="primary"], QPushButton[role="secondary"], QPushButton[role="danger"],
QPushButton[role="outline"] {
    border-radius: 6px; padding: 9px 18px; font-size: 14px; font-weight: 600;
}
QPushButton[role="primary"] { background: @primaryFill; color: @onFill; border: 1px solid @primaryFill; }
QPushButton[role="primary"]:hover { background: @primaryFillHover; border-color: @primaryFillHover; }
QPushButton[role="secondary"] { background: @mutedFill; color: @onFill; border: 1px solid @mutedFill; }
QPushButton[role="secondary"]:hover { background: @mutedFillHover; }
QPushButton[role="danger"] { background: @dangerFill; color: @onFill; border: 1px solid @dangerFill; }
QPushButton[role="danger"]:hover { background: @dangerFillHover; }
QPushButton[role="outline"] { background: @surface; color: @primaryText; border: 1px solid @primary; }
QPushButton[role="outline"]:hover { background: @primaryTint; }
QPushButton[role="primary"]:disabled, QPushButton[role="secondary"]:disabled,
QPushButton[role="danger"]:disabled, QPushButton[role="outline"]:disabled {
    background: @mutedFill; border-color: @mutedFill; color: @disabledInk;
}

QLineEdit[role="field"] { border: 1px solid @controlBorder; border-radius: 6px; padding: 8px 10px;
                          background: @surface; font-size: 14px; color: @ink; }
QLineEdit[role="field"]:focus { border: 1px solid @focus; }

QCheckBox[role="switch"], QRadioButton[role="switch"] { font-size: 14px; color: @ink; spacing: 8px; }
QGroupBox#appearanceChoice { border: none; margin: 0px; padding: 0px; }
QComboBox QAbstractItemView { background: @surface; color: @ink; border: 1px solid @controlBorder;
                              selection-background-color: @primaryFill; selection-color: @onFill; }

QFrame[role="dialogPanel"] { background: @surface; border-radius: 10px; }
QLabel[role="dialogTitle"] { font-size: 19px; font-weight: 600; color: @heading; }

QWidget#mainLayout QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QWidget#mainLayout QScrollBar::handle:vertical { background: @scrollHandle; border-radius: 3px;
                                                      min-height: 40px; }
QWidget#mainLayout QScrollBar::handle:vertical:hover { background: @scrollHandleHover; }
QWidget#mainLayout QScrollBar::add-line, QWidget#mainLayout QScrollBar::sub-line {
    height: 0px; }
QWidget#mainLayout QScrollBar::add-page, QWidget#mainLayout QScrollBar::sub-page {
    background: transparent; }

QWidget#sidebar { background: @slate; }
QWidget#sidebar QLabel { color: @onFill; }
QLabel[role="sidebarBrand"] { color: @sidebarBrand; font-size: 10px; font-weight: 600; }
QLabel[role="sidebarTitle"] { color: @onFill; font-size: 22px; font-weight: 700; }
QFrame[role="sidebarRule"] { background: @sidebarCurrent; border: none; }
QLabel[role="userIndicator"] { color: @sidebarInkSoft; font-size: 13px; }
QPushButton[role="nav"] {
    text-align: left; padding: 11px 20px 11px 17px; border: none;
    border-left: 3px solid transparent; background: transparent;
    color: @sidebarInkDim; font-size: 14px;
}
QPushButton[role="nav"]:hover { background: @sidebarHover; color: @onFill; }
QPushButton[role="nav"][current="true"] {
    background: @sidebarCurrent; color: @onFill; border-left: 3px solid @accent;
}
QPushButton[role="logout"] {
    text-align: left; padding: 9px 14px; border-radius: 6px;
    border: 1px solid @sidebarLine; background: transparent;
    color: @sidebarInkSoft; font-size: 14px;
}
QPushButton[role="logout"]:hover { background: @sidebarPress; color: @onFill; }

QFrame[role="startCard"] { background: @surface; border-radius: 14px; }
QLabel[role="startBrand"] { color: @muted; font-size: 11px; font-weight: 600; }
QLabel[role="startTitle"] { color: @heading; font-size: 34px; font-weight: 700; }
QLabel[role="startSubtitle"] { color: @muted; font-size: 14px; }
QLabel[role="startHeading"] { color: @inkBody; font-size: 16px; font-weight: 600; }
QScrollArea#profileScroll, QWidget#profileList { background: transparent; border: none; }
QWidget#startPage QScrollBar:vertical { background: transparent; width: 8px; margin: 0px; }
QWidget#startPage QScrollBar::handle:vertical { background: @scrollHandle; border-radius: 3px;
                                                        min-height: 30px; }
QWidget#startPage QScrollBar::add-line, QWidget#startPage QScrollBar::sub-line {
    height: 0px; }
QWidget#startPage QScrollBar::add-page, QWidget#startPage QScrollBar::sub-page {
    background: transparent; }
QPushButton[role="profile"] {
    text-align: left; padding: 12px 16px; font-size: 15px; color: @ink;
    background: @grey100; border: 1px solid @controlBorder; border-radius: 8px;
}
QPushButton[role="profile"]:hover { background: @profileHover; border-color: @focus; }

QFrame[role="helpSection"] { background: @grey100; border: 1px solid @grey200;
                             border-left: 4px solid @primary; border-radius: 8px; }
QFrame[role="goalBox"] { background: @surface; border: 1px solid @grey300; border-radius: 8px; }
QLabel[role="goalTitle"] { color: @primaryText; font-size: 15px; font-weight: 600; }
QLabel[role="goalQuestion"] { color: @muted; font-style: italic; }
QLabel[role="body"] { color: @inkBody; font-size: 14px; }
QFrame[role="undoBar"] { background: @infoTint; border: 1px solid @focus; border-radius: 8px; }
)"};

// The transaction screens (pills, cards, boxes), on top of the shared sheet.
constexpr StyleSource kTransactionsSheet{R"(
QPushButton[role="pill"], QPushButton[role="pillActive"], QPushButton[role="pillGrey"] {
    border-radius: 14px; padding: 5px 14px; font-size: 13px;
}
QPushButton[role="pill"] { background: @surface; color: @inkBody; border: 1px solid @controlBorder; }
QPushButton[role="pill"]:hover { background: @primaryTint; border-color: @focus; }
QPushButton[role="pillActive"] { background: @primaryFill; color: @onFill; border: 1px solid @primaryFill; }
QPushButton[role="pillGrey"] { background: @mutedFill; color: @onFill; border: 1px solid @mutedFill; }
QPushButton[role="pill"]:focus, QPushButton[role="pillActive"]:focus,
QPushButton[role="pillGrey"]:focus { border: 2px solid @focus; }
QPushButton[role="pill"]:disabled { color: @grey500; border-color: @grey200; background: @grey100; }
QPushButton[role="suggestionPill"] { border-radius: 14px; padding: 5px 14px; font-size: 13px;
    background: @primaryTint; color: @primaryInk; border: 1px dashed @primary; }
QPushButton[role="suggestionPill"]:focus { border: 2px dashed @primaryDark; }
QPushButton[role="small"] { background: @surface; color: @inkBody; border: 1px solid @controlBorder;
    border-radius: 6px; padding: 6px 12px; font-size: 13px; }
QPushButton[role="small"]:hover { background: @grey150; }
QPushButton[role="small"]:disabled { color: @grey500; border-color: @grey200; }
QPushButton[role="small"]:focus { border: 2px solid @focus; }
QPushButton[role="cross"] { background: transparent; color: @dangerText; border: none;
    font-size: 16px; font-weight: 600; padding: 0px 6px; }
QPushButton[role="cross"]:hover { color: @dangerDark; }
QPushButton[role="cross"]:focus { border: 1px solid @focus; border-radius: 4px; }
QPushButton[role="toggle"] { background: @surface; color: @inkBody; border: 1px solid @controlBorder;
    border-radius: 6px; padding: 8px 18px; font-size: 14px; }
QPushButton[role="toggle"]:checked { background: @primaryFill; color: @onFill; border-color: @primaryFill; }

QLabel[role="monthTitle"] { font-size: 18px; font-weight: 600; color: @heading; }
QLabel[role="sectionLabel"] { font-size: 12px; font-weight: 600; color: @muted; }
QLabel[role="cardLabel"] { font-size: 12px; font-weight: 600; color: @muted; }
QLabel[role="cardValue"] { font-size: 24px; font-weight: 700; }
QLabel[role="cardValue"][tone="asset"] { color: @asset; }
QLabel[role="cardValue"][tone="danger"] { color: @danger; }
QLabel[role="cardValue"][tone="primary"] { color: @primary; }
QLabel[role="cardValue"][tone="warning"] { color: @warningText; }
QLabel[role="chip"] { background: @grey100; border: 1px solid @grey200; border-radius: 14px;
    padding: 6px 12px; font-size: 13px; color: @inkBody; }
QLabel[role="emptyLine"] { color: @muted; font-size: 14px; }
QLabel[role="warningTitle"] { color: @dangerText; font-weight: 700; }

QFrame[role="card"] { background: @surface; border: 1px solid @panelBorder; border-radius: 10px; }
QFrame[role="pickerPanel"] { background: @surface; border: 1px solid @grey400; border-radius: 8px; }
QFrame[role="warningsBox"] { background: @dangerPanel; border: 1px solid @danger; border-radius: 6px; }
QLabel[role="duplicatesBox"] { background: @warningTint; border: 1px solid @warningBorder; color: @warningInk;
    border-radius: 6px; padding: 8px 10px; }

QPlainTextEdit[role="paste"] { font-family: "DejaVu Sans Mono", monospace; font-size: 12px;
    border: 1px solid @controlBorder; border-radius: 6px; background: @surface; color: @ink; }
QLabel[role="dialogSection"] { font-size: 14px; font-weight: 600; color: @inkBody; }
QTableView#monthTable, QTableView#previewTable { background: @surface; border: 1px solid @panelBorder;
    border-radius: 8px; gridline-color: @grey150; }
QTableView#monthTable QHeaderView::section, QTableView#previewTable QHeaderView::section {
    background: @grey100; color: @inkHeader; font-weight: 600; border: none;
    border-bottom: 2px solid @grey300; padding: 8px 10px; }
QTableView#previewTable QHeaderView::section { padding: 5px 6px; }
)"};

// The overview's cards, tabs, toolbar and export menu.
constexpr StyleSource kOverviewSheet{R"(
QFrame[card] { background: @surface; border: 1px solid @panelBorder; border-radius: 10px; }
QFrame[card="accent"] { border-left: 4px solid @primary; }
QFrame[card="positive"] { border-left: 4px solid @asset; }
QFrame[card="negative"] { border-left: 4px solid @danger; }
QLabel[role="cardLabel"] { color: @muted; font-size: 12px; font-weight: 600; border: none; }
QLabel[role="cardValue"] { color: @inkTable; font-size: 26px; font-weight: 700; border: none; }
QFrame[card="accent"] QLabel[role="cardValue"] { color: @primary; }
QFrame[card="positive"] QLabel[role="cardValue"] { color: @asset; }
QFrame[card="negative"] QLabel[role="cardValue"] { color: @danger; }
QLabel[role="cardLine"] { color: @muted; font-size: 13px; border: none; }

QFrame#noAccountsBox { background: @infoTint; border: 1px solid @infoBorder; border-radius: 8px; }
QFrame#noAccountsBox QLabel { color: @primaryInk; font-size: 14px; border: none; }
QPushButton#accountsLink { color: @primaryDark; text-decoration: underline; border: none;
                           background: transparent; padding: 0px; font-size: 14px; }
QPushButton#accountsLink:focus { outline: 1px dotted @primaryDark; }

QPushButton[role="tab"] { background: @surface; color: @inkHeader; border: 1px solid @controlBorder;
                          border-radius: 6px; padding: 8px 20px; font-size: 14px;
                          font-weight: 600; }
QPushButton[role="tab"]:hover { background: @grey150; }
QPushButton[role="tab"]:checked { background: @primaryFill; color: @onFill; border-color: @primaryFill; }

QPushButton[role="toolbar"] { background: @surface; color: @primaryText; border: 1px solid @primary;
                              border-radius: 6px; padding: 7px 14px; font-size: 13px;
                              font-weight: 600; }
QPushButton[role="toolbar"]:hover { background: @primaryTint; }
QPushButton[role="toolbar"]:disabled { background: @mutedFill; border-color: @mutedFill;
                                       color: @disabledInk; }

QFrame#exportMenu { background: @surface; border: 1px solid @grey300; border-radius: 6px; }
QPushButton[role="menuItem"] { text-align: left; background: @surface; color: @ink;
                               border: none; border-radius: 4px; padding: 8px 14px;
                               font-size: 14px; }
QPushButton[role="menuItem"]:hover, QPushButton[role="menuItem"]:focus {
    background: @primaryTint; color: @primaryDark; }

QGroupBox#horizonChoice { border: none; margin: 0px; padding: 0px; }
QRadioButton[role="segment"] { background: @surface; color: @inkHeader; border: 1px solid @controlBorder;
                               border-radius: 6px; padding: 5px 14px; font-size: 13px;
                               font-weight: 600; spacing: 0px; }
QRadioButton[role="segment"]::indicator { width: 0px; height: 0px; }
QRadioButton[role="segment"]:hover { background: @grey150; }
QRadioButton[role="segment"]:checked { background: @primaryFill; color: @onFill; border-color: @primaryFill; }
QRadioButton[role="segment"]:focus { border: 2px solid @primaryInk; }
#forecastChart:focus { border: 2px solid @focus; border-radius: 4px; }
)"};

// The accounts list: its rows, type badges and row buttons.
constexpr StyleSource kAccountsSheet{R"(
QFrame#accountTable, QFrame#hiddenAccountTable {
    background: @surface; border: 1px solid @panelBorder; border-radius: 10px; }
QLabel[role="columnHeading"] { color: @muted; font-size: 12px; font-weight: 600; }
QFrame[role="rowRule"] { background: @rowRule; border: none; }
QLabel[role="accountName"] { color: @ink; font-size: 14px; }
QLabel[role="accountOrder"] { color: @muted; font-size: 13px; }
QLabel[role="badge"] { border-radius: 4px; padding: 3px 8px; font-size: 11px; font-weight: 600; }
QLabel[badge="asset"] { background: @assetTint; color: @assetInk; }
QLabel[badge="liability"] { background: @dangerTint; color: @dangerInk; }
QLabel[badge="equity"] { background: @equityTint; color: @equityInk; }
QPushButton[role="rowButton"] {
    background: @grey100; color: @inkBody; border: 1px solid @controlBorder; border-radius: 5px;
    padding: 4px 10px; font-size: 13px; min-width: 14px; }
QPushButton[role="rowButton"]:hover { background: @grey200; }
QPushButton[role="rowButton"]:focus { border-color: @primary; }
QPushButton[role="rowDanger"] {
    background: @surface; color: @dangerText; border: 1px solid @danger; border-radius: 5px;
    padding: 4px 10px; font-size: 14px; font-weight: 700; min-width: 14px; }
QPushButton[role="rowDanger"]:hover { background: @dangerSoft; }
QPushButton[role="toggle"] {
    background: transparent; color: @primaryText; border: none; font-size: 14px; font-weight: 600;
    padding: 4px 0px; text-align: left; }
QPushButton[role="toggle"]:hover { text-decoration: underline; }
QPushButton[role="toggle"]:focus { text-decoration: underline; }
)"};

// The balance history import: instructions, preview and the import button.
constexpr StyleSource kBalanceImportSheet{R"(
QFrame#importInstructions { background: @infoTint; border: none; border-left: 4px solid @primary;
                            border-radius: 6px; }
QLabel[role="instructionsTitle"] { color: @primaryInk; font-size: 16px; font-weight: 600; }
QLabel[role="sectionTitle"] { color: @heading; font-size: 16px; font-weight: 600; }
QLabel#importError { color: @dangerInk; background: @dangerTint; border: 1px solid @danger;
                     border-radius: 6px; padding: 10px 12px; font-size: 14px; }
QLabel#importSummary { color: @inkBody; background: @grey100; border: 1px solid @grey300;
                       border-radius: 6px; padding: 10px 12px; font-size: 14px; }
QPlainTextEdit#importText { background: @surface; border: 1px solid @controlBorder; border-radius: 6px;
                            padding: 4px; color: @ink; }
QPlainTextEdit#importText:focus { border: 1px solid @focus; }
QTableView#importPreview { background: @surface; border: 1px solid @grey300; gridline-color: @rowRule;
                           font-size: 13px; }
QTableView#importPreview QHeaderView::section { background: @grey100; color: @inkHeader;
    font-weight: 600; border: none; border-bottom: 2px solid @grey300; padding: 6px 10px; }
QFrame#typeChoices { background: @surface; border: 1px solid @grey300; border-radius: 6px; }
QPushButton[role="success"] { background: @assetFill; color: @onFill; border: 1px solid @assetFill;
    border-radius: 6px; padding: 9px 18px; font-size: 14px; font-weight: 600; }
QPushButton[role="success"]:hover { background: @assetFillHover; }
QPushButton[role="success"]:disabled { background: @mutedFill; border-color: @mutedFill; color: @disabledInk; }
)"};

// The monthly table and its cell editor. The editor covers its whole cell,
// square, so that nothing of the cell's own text shows beside it.
constexpr StyleSource kMonthlyTableSheet{R"(
QTableView { background: @surface; border: 1px solid @grey300; border-radius: 6px;
             gridline-color: @rowRule; color: @inkTable; font-size: 13px;
             selection-background-color: @primaryTint; selection-color: @inkTable; }
QTableView::item { padding: 0px 8px; }
QHeaderView { background: @grey100; }
QLineEdit#cellEditor { border: 2px solid @focus; border-radius: 0px; padding: 0px 6px;
                       margin: 0px; background: @surface; color: @ink; }
)"};

// The frozen first column of the monthly table, added to its sheet.
constexpr StyleSource kMonthlyTableFrozenSheet{R"(
QTableView { border: none; border-right: 1px solid @grey300; }
)"};

// The value tooltip over a chart.
constexpr StyleSource kChartTooltipSheet{R"(
QLabel { background: @surface; color: @inkTable; border: 1px solid @tooltipBorder;
         border-radius: 4px; padding: 5px 8px; }
)"};

// The note in the account dialog that an account is in use.
constexpr StyleSource kUsageWarningSheet{R"(
QLabel { background: @warningTint; border: 1px solid @warning; color: @warningInk;
         border-radius: 6px; padding: 9px 11px; font-size: 13px; }
)"};

// One row of the table that ties a Sheet value to its text. The value is not needed to find a text
// at run time, since lookup goes by position. It is there so that sheetTableInOrder can compare it
// with the row's position and so prove that the position may stand for the value.
struct SheetSource {
    // Must equal the row's index in kSheets: Window is 0, Transactions 1, and so on up to
    // UsageWarning at 8.
    Sheet sheet;
    // A reference, so the row holds no copy of the source. A constexpr array may hold such
    // references only to objects with static storage, which the sheets have as constants at
    // namespace scope, and they outlive any use of the table. A sheet declared inside a function
    // as an ordinary local could not be listed here. The text behind the reference has already
    // passed StyleSource's checks, so expand finds a palette row for each @name in it.
    const StyleSource& source;
};

// The array's size is deduced from the rows, and the rows must name their type for that deduction
// to work. To add a sheet, put its enumerator before Count and its row at the same position here.
// Each row stands for its own text alone: MonthlyTableFrozen, for instance, yields just the border
// rules and not those of MonthlyTable. The same role may look different from sheet to sheet, so a
// change in one does not carry over: cardValue is 24px in Transactions and 26px in Overview, and
// toggle is a bordered button in Transactions but a plain text link in Accounts.
constexpr std::array kSheets{
    SheetSource{Sheet::Window, kWindowSheet},
    SheetSource{Sheet::Transactions, kTransactionsSheet},
    SheetSource{Sheet::Overview, kOverviewSheet},
    SheetSource{Sheet::Accounts, kAccountsSheet},
    SheetSource{Sheet::BalanceImport, kBalanceImportSheet},
    SheetSource{Sheet::MonthlyTable, kMonthlyTableSheet},
    SheetSource{Sheet::MonthlyTableFrozen, kMonthlyTableFrozenSheet},
    SheetSource{Sheet::ChartTooltip, kChartTooltipSheet},
    SheetSource{Sheet::UsageWarning, kUsageWarningSheet},
};

// Proves that indexing by Sheet finds the right row, using two tests that need each other. The
// loop compares each row with its position, which catches rows that are swapped, repeated or left
// out before the end. The size test catches what the loop cannot see, a row missing at the end. It
// must be constexpr, as the static_assert below calls it while compiling, and it has to stand
// after kSheets, whose rows it reads.
constexpr bool sheetTableInOrder() {
    for (std::size_t i = 0; i < kSheets.size(); ++i) {
        // With Overview and Accounts swapped, index 2 would hold Accounts, whose value is 3, and
        // the check fails there. With Accounts left out, index 3 would hold BalanceImport, whose
        // value is 4. A second UsageWarning row at the end would sit at index 9 with the value 8.
        if (static_cast<std::size_t>(kSheets[i].sheet) != i) return false;
    }
    // Without the last row, the eight that remain would all match their positions, but 8 is not
    // Count, which is 9. The same test stops a new enumerator placed just before Count with no row
    // of its own: Count becomes 10 while the table still has 9 rows. This relies on Count staying
    // the last enumerator, so that its value is the number of sheets.
    return kSheets.size() == static_cast<std::size_t>(Sheet::Count);
}
// Turns a mistake in the table into a failed build. Without it, a misplaced row would still
// compile, and a window would silently get another sheet's rules, because styleSheet looks at
// positions and never at the row's own Sheet value.
static_assert(sheetTableInOrder(), "kSheets must list every Sheet once, in enum order");

}  // namespace

// Returns the expanded text of one sheet in one look. The reference stays valid until the
// program's static objects are destroyed: the texts live in fixed arrays inside a static, a look's
// set is filled once and never replaced, and filling the other look moves nothing. Callers must
// pass a real sheet, not Count, whose value 9 is one past the last text, and a look whose value is
// 0 or 1, since there are two slots. The number of texts per look follows kSheets, so a new row
// needs no change here.
const QString& styleSheet(Sheet sheet, Scheme look) {
    // Filled in at the first use of each look: most starts never show the other.
    static std::array<std::optional<std::array<QString, kSheets.size()>>, 2> expanded;
    // Must be a reference to the slot. With a copy, the expanded texts would be lost when the
    // function returns, each call would expand them again, and the returned reference would point
    // into a destroyed local.
    auto& texts = expanded[static_cast<std::size_t>(look)];
    // An empty optional means that this look has not been asked for yet. The two slots are filled
    // independently, so switching looks for the first time expands one more set, and switching
    // back finds the first set still there.
    if (!texts) {
        // Creates the array of nine empty strings first, because the loop assigns through *texts,
        // which requires the optional to hold a value.
        texts.emplace();
        // Expands all the sheets of the look at once, not just the one requested: a first call for
        // Accounts fills indexes 0 to 8 and returns index 3, and a later call for Overview in the
        // same look only reads index 2. Text i comes from row i, which carries the table's order
        // over to the kept texts. In "color: @heading;" expand copies up to the @, takes the
        // letters and digits after it as the name, writes the colour for this look, and goes on
        // from the semicolon. @primaryFillHover is therefore read whole, not as @primaryFill with
        // a tail.
        for (std::size_t i = 0; i < kSheets.size(); ++i)
            (*texts)[i] = kSheets[i].source.expand(look);
    }
    // The plain index is correct because of the static_assert on kSheets: the text at position 3
    // was made from the row whose Sheet value is 3. The optional holds a value on both paths here,
    // either from an earlier call or from the block above.
    return (*texts)[static_cast<std::size_t>(sheet)];
}

// Asks scheme() anew at each call, so the same Sheet can give another text once the current look
// has changed. A reference or a copy taken earlier still holds the earlier look's text, so code
// that follows a change of look has to call this again and set the result on its widgets. Use the
// overload with two arguments when the look must not depend on the current one.
const QString& styleSheet(Sheet sheet) { return styleSheet(sheet, scheme()); }

}  // namespace saldovyn::theme
