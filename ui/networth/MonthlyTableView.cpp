/*
 * Shows the monthly table and lets its cells be edited in place, one at a time. A click or key
 * opens a line edit over a cell; leaving it or pressing a key saves that one cell to the store,
 * after which changed() is emitted. The view does not reload itself: its owner is expected to
 * answer with setData, which replaces the local document and rebuilds the model. The open cell is
 * remembered by record id and field, not by row and column, so it can be found again after a
 * rebuild. editor_ and saving_ together keep focus events from saving twice.
 */
#include "networth/MonthlyTableView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "client/FinanceStore.h"
#include "finance/monthly_table.h"
#include "networth/MonthlyTableModel.h"
#include "text/calendar.h"
#include "widgets/Console.h"
#include "widgets/FrozenTableView.h"
#include "widgets/GoneElsewhere.h"
#include "widgets/NumberValidator.h"
#include "widgets/OverlayDialog.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

using Kind = MonthlyTableModel::Kind;

constexpr int kMinTableWidth = 800;
// Room the overview needs above the table inside the window.
constexpr int kSpaceAboveTable = 290;
// Also the unit for the least table height in fitHeight.
constexpr int kRowHeight = 36;

// The cell editor takes the whole cell: Qt would give it only the text's
// room inside the cell's padding, and the cell's own text (" kr") would show
// beside it.
class WholeCellEditing : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        // option.rect is the full cell, padding included.
        editor->setGeometry(option.rect);
    }
    // An amount filled from a bank's file carries a small mark in its
    // corner, as a spreadsheet marks a cell with a note; the tooltip says
    // which file.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The cell is painted first so that the mark lies on top of its background.
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(MonthlyTableModel::FromFileRole).toBool()) return;
        constexpr int kMark = 7;
        const QRect r = option.rect;
        // QRect::topRight() is the last pixel inside the cell, so one is added to reach the edge.
        // For a cell from x = 0 with width 100 it gives 99, the corner is 100, and the triangle
        // runs from 93 to 100 and 7 down.
        const QPoint corner = r.topRight() + QPoint(1, 0);
        const QPolygon mark({corner, corner - QPoint(kMark, 0), corner + QPoint(0, kMark)});
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::colour(theme::Colour::Primary));
        painter->drawPolygon(mark);
        painter->restore();
    }
};

}  // namespace

MonthlyTableView::MonthlyTableView(const ViewContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("monthlyTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    model_ = new MonthlyTableModel(this);
    table_ = new FrozenTableView(1, this);
    table_->setObjectName(QStringLiteral("snapshotTable"));
    table_->setAccessibleName(QStringLiteral("Månadskollar"));
    theme::applyStyle(table_, theme::Sheet::MonthlyTable);
    // Qt's own editing stays off; editors are opened only through openEditor, which also tracks
    // them for saving.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideNone);
    table_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    theme::applyStyles(table_->frozenView(),
                       {theme::Sheet::MonthlyTable, theme::Sheet::MonthlyTableFrozen});
    auto* editing = new WholeCellEditing(this);
    table_->setItemDelegate(editing);
    // The frozen part is a view of its own, so it needs the delegate and the click connection
    // below as well.
    table_->frozenView()->setItemDelegate(editing);
    table_->setMinimumWidth(kMinTableWidth);
    table_->setModel(model_);
    // Left-aligned when narrower than the view: the spacer takes only what
    // the table cannot.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(table_, 1000);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch();

    connect(table_, &QAbstractItemView::clicked, this, &MonthlyTableView::cellClicked);
    connect(table_->frozenView(), &QAbstractItemView::clicked, this,
            &MonthlyTableView::cellClicked);
    // Lets Enter and F2 on the table open the current cell; see eventFilter.
    table_->installEventFilter(this);
}

// Replaces the document and rebuilds the table. With keepEditor, text being typed is carried over:
// it is noted first, the editor is closed, and a new one is opened on the same record and field
// once the model is in place. Without it, unsaved typing is dropped.
void MonthlyTableView::setData(const FinanceData& document, bool keepEditor) {
    struct Typing {
        Cell cell;
        QString text;
        int cursor;
        int selectionStart;
        qsizetype selectionLength;
    };
    std::optional<Typing> typing;
    if (keepEditor && editor_) {
        typing = Typing{edited_, editor_->text(), editor_->cursorPosition(),
                        editor_->selectionStart(), editor_->selectedText().size()};
    }
    // Has to come before the model changes: a reset would invalidate the index the editor is
    // attached to.
    closeEditor();
    data_ = document;
    model_->setTable(buildMonthlyTable(data_));
    table_->fitColumns(96, 174);
    // Set after fitColumns, so that the date and delete columns have these widths whatever it gave
    // them.
    table_->setColumnWidth(0, 112);
    table_->setColumnWidth(model_->columnCount() - 1, 48);
    // No wider than its columns (a profile with few accounts), but never
    // narrower than the minimum; wider tables scroll sideways.
    int width = 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < model_->columnCount(); ++c) width += table_->columnWidth(c);
    table_->setMaximumWidth(qMax(kMinTableWidth, width));
    fitHeight();
    if (!typing) return;
    // The cell can be gone from the new document. If the record is still there, it must be the
    // account's column that is missing; otherwise the record itself is.
    if (!openEditor(typing->cell.snapshotId, typing->cell.field, typing->text)) {
        ctx_.dialogs.notify(this, goneElsewhereText(snapshot(typing->cell.snapshotId)
                                                        ? Gone::Account
                                                        : Gone::Record));
        return;
    }
    // openEditor selects the whole text, so the earlier selection or cursor is put back
    // afterwards. A start of −1 means nothing was selected.
    if (typing->selectionStart >= 0) {
        editor_->setSelection(typing->selectionStart, int(typing->selectionLength));
    } else {
        editor_->setCursorPosition(typing->cursor);
    }
}

// The height is worked out again here because the window's size may not have been settled when
// setData ran.
void MonthlyTableView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitHeight();
}

// Makes the table as high as its rows, up to what the window leaves room for; beyond that it
// scrolls. A window 800 high allows 510. One 400 high would leave 110, so the floor of four rows,
// 144, applies. The 800 also stands in when this widget is itself the window or the window has no
// height yet.
void MonthlyTableView::fitHeight() {
    const QWidget* top = window();
    const int windowHeight = top != this && top->height() > 0 ? top->height() : 800;
    const int limit = qMax(4 * kRowHeight, windowHeight - kSpaceAboveTable);
    table_->setFixedHeight(qMin(table_->fullHeight() + 2, limit));
}

// The pointer leads into data_ and must not be kept across a setData. Null means that the record
// is not in the local document.
const Snapshot* MonthlyTableView::snapshot(const std::string& id) const {
    for (const Snapshot& s : data_.snapshots) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

// The one entry for mouse and keyboard. Delete cells ask for confirmation, cells with a field open
// an editor, and the calculated ones do nothing.
void MonthlyTableView::cellClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    const Kind kind = model_->kind(index.column());
    if (kind == Kind::Delete) {
        confirmDelete(index.row());
        return;
    }
    const std::string& field = model_->field(index.column());
    if (field.empty()) return;
    openEditor(model_->snapshotId(index.row()), field);
}

// Opens the editor on a cell, with `text` or else the stored value as its start. Returns false
// when the record or the column is not shown.
bool MonthlyTableView::openEditor(const std::string& snapshotId, const std::string& field,
                                  std::optional<QString> text) {
    const Snapshot* record = snapshot(snapshotId);
    const int row = model_->rowOf(snapshotId);
    const int column = model_->columnOf(field);
    if (!record || row < 0 || column < 0) return false;
    // Done only after the checks, so a call that fails leaves an open editor alone. What was typed
    // in the old one is not saved here; callers save first if they want it kept.
    closeEditor();

    // The date column may live in the frozen view, so the editor must be placed in the view that
    // shows this column.
    QTableView* view = table_->viewFor(column);
    const QModelIndex index = model_->index(row, column);
    table_->setCurrentIndex(index);
    table_->scrollTo(index);

    auto* editor = new QLineEdit;
    editor->setObjectName(QStringLiteral("cellEditor"));
    const bool isDate = field == "date";
    if (isDate) {
        editor->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
        editor->setAccessibleName(QStringLiteral("Datum"));
    } else {
        editor->setPlaceholderText(QStringLiteral("0"));
        // Swedish number texts as the paste reads them; the save decides
        // whether what was typed is a number.
        editor->setValidator(new NumberValidator(editor));
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The cell's own font and alignment keep the digits in place when the editor appears.
        editor->setFont(model_->data(index, Qt::FontRole).value<QFont>());
        const Account* account = data_.accountById(field);
        editor->setAccessibleName(account ? qs(account->name) : QStringLiteral("Belopp"));
    }
    editor->setAccessibleDescription(qs(record->date));
    editor->setText(text ? *text : qs(editStartText(*record, field)));
    editor->installEventFilter(this);
    // The view takes ownership of the editor. The members below are what closeEditor and saveEdit
    // go by.
    view->setIndexWidget(index, editor);
    editor_ = editor;
    editorView_ = view;
    editorIndex_ = index;
    edited_ = Cell{snapshotId, field};
    editor->selectAll();
    editor->setFocus(Qt::OtherFocusReason);
    return true;
}

// Removes the editor without saving, and does nothing when none is open.
void MonthlyTableView::closeEditor() {
    if (!editor_) return;
    QLineEdit* editor = editor_;
    // Cleared, and the filter removed, before the widget goes away: the focus it loses while
    // closing must not be taken for the user leaving the field, which would save.
    editor_ = nullptr;
    const bool hadFocus = editor->hasFocus();
    editor->removeEventFilter(this);
    // The view forgets the editor and deletes it once control returns to the
    // event loop (a key handler of the editor itself may be running).
    if (editorView_ && editorIndex_.isValid()) {
        editorView_->closePersistentEditor(editorIndex_);
    } else {
        editor->hide();
        editor->deleteLater();
    }
    // Only when the editor itself had the focus; if the user has moved on to another widget, the
    // focus stays there.
    if (hadFocus) table_->setFocus(Qt::OtherFocusReason);
}

// Stores the typed text and returns true only if that succeeded. Text that is refused, or a failed
// write, leaves the editor open with what was typed; a record reported as gone closes it.
bool MonthlyTableView::saveEdit() {
    if (!editor_ || saving_) return false;
    if (!snapshot(edited_.snapshotId)) return false;
    // Set before any message is shown. A message box can take the focus from the editor, and the
    // resulting focus event would otherwise call this method again. Each way out from here has to
    // clear it.
    saving_ = true;
    const auto change = cellChange(edited_.snapshotId, edited_.field, ss(editor_->text()));
    if (!change) {
        ctx_.dialogs.notify(this, qs(change.error()));
        saving_ = false;
        return false;
    }
    // The one cell, on the record as it is stored now: a cell that another
    // writer changed meanwhile keeps its value.
    const Status status = applyCellChange(ctx_.store(), *change);
    if (reportGone(this, ctx_.dialogs, status, Gone::Record, "Failed to update snapshot:")) {
        closeEditor();
        saving_ = false;
        emit changed();
        return false;
    }
    if (!status) {
        logFailure("Failed to update snapshot:", status.error());
        ctx_.dialogs.notify(this, QStringLiteral("Kunde inte spara ändringen"));
        saving_ = false;
        return false;
    }
    // The editor is closed and the flag cleared before the signal, so that a listener may call
    // setData or open another cell straight away.
    closeEditor();
    saving_ = false;
    emit changed();
    return true;
}

// Saves the current cell and opens the target. Without a target, as at the edge of the table, it
// only saves.
void MonthlyTableView::saveAndMove(std::optional<Cell> target) {
    // Read before the save, because changed() may lead to a new document while saveEdit is still
    // running. A target whose record is unknown is not opened.
    std::optional<QString> startText;
    if (target) {
        const Snapshot* record = snapshot(target->snapshotId);
        if (record) startText = qs(editStartText(*record, target->field));
    }
    saveEdit();
    if (!target || !startText) return;
    // The move happens even after a refused save; what was typed is dropped.
    openEditor(target->snapshotId, target->field, startText);
}

// Handles the keys and focus of the open editor, and the opening keys of the table. Returning true
// stops Qt's own handling: Tab would otherwise move the focus out of the table instead of to the
// next field.
bool MonthlyTableView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && editor_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A copy, since opening the target cell overwrites edited_.
            const Cell cell = edited_;
            const auto& sequence = model_->table().columns.fieldSequence;
            auto sideways = [&](int step) -> std::optional<Cell> {
                auto field = neighbourField(sequence, cell.field, step);
                if (!field) return std::nullopt;
                return Cell{cell.snapshotId, *field};
            };
            auto vertical = [&](int step) -> std::optional<Cell> {
                auto id = neighbourSnapshotId(data_.snapshots, cell.snapshotId, step);
                if (!id) return std::nullopt;
                return Cell{*id, cell.field};
            };
            switch (key->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    saveEdit();
                    return true;
                case Qt::Key_Escape:
                    closeEditor();
                    return true;
                case Qt::Key_Tab:
                    saveAndMove(key->modifiers() & Qt::ShiftModifier ? sideways(-1) : sideways(1));
                    return true;
                // Shift+Tab usually arrives as this key; the modifier test above covers the case
                // where it comes as a plain Tab.
                case Qt::Key_Backtab:
                    saveAndMove(sideways(-1));
                    return true;
                case Qt::Key_Up:
                    saveAndMove(vertical(-1));
                    return true;
                case Qt::Key_Down:
                    saveAndMove(vertical(1));
                    return true;
                default:
                    break;
            }
        } else if (event->type() == QEvent::ShortcutOverride) {
            // Escape and Enter belong to the editor, not to a shortcut around it.
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Leaving the field saves; a message box or another window taking
            // the focus for a moment does not.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                saveEdit();
            }
        }
        return false;
    }
    // Only while no editor is open, so these keys cannot both save a cell and open it again.
    if (watched == table_ && event->type() == QEvent::KeyPress && !editor_) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_F2) {
            cellClicked(table_->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MonthlyTableView::addMonth() {
    // Dated after the records as they are stored now, so that a month added
    // elsewhere meanwhile is never replaced.
    const Status status = addNewMonth(ctx_.store(), localToday());
    if (!status) {
        logFailure("Failed to add new snapshot:", status.error());
        ctx_.dialogs.notify(this, QStringLiteral("Kunde inte skapa ny månadskoll"));
        return;
    }
    emit changed();
}

void MonthlyTableView::copyLatest() {
    // Answers from the local document without asking the store; the store can still turn out to be
    // empty below.
    if (data_.snapshots.empty()) {
        ctx_.dialogs.notify(this, QStringLiteral("Ingen rad att kopiera"));
        return;
    }
    // A copy of the latest record as it is stored now.
    const Status status = addCopyOfLatest(ctx_.store(), localToday());
    if (!status) {
        logFailure("Failed to copy latest snapshot:", status.error());
        const bool gone = status.error_code() == ErrorCode::NotFound;
        ctx_.dialogs.notify(this, gone ? QStringLiteral("Ingen rad att kopiera")
                                       : QStringLiteral("Kunde inte kopiera senaste rad"));
        // The table still shows records that the store no longer has, so the owner is told to
        // reload even though nothing was copied.
        if (gone) emit changed();
        return;
    }
    emit changed();
}

// Asks before deleting the record in this row. An open editor is closed without saving first.
void MonthlyTableView::confirmDelete(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    closeEditor();
    // The id is copied and captured by value, since the row may hold another record, or none, by
    // the time the button is pressed.
    const std::string id = model_->snapshotId(row);
    const Snapshot* record = snapshot(id);
    if (!record) return;
    auto* dialog = new OverlayDialog(this, QStringLiteral("Ta bort månadskoll"));
    dialog->setObjectName(QStringLiteral("deleteSnapshotDialog"));
    auto* text = makeLabel(QStringLiteral("Är du säker på att du vill ta bort månadskollen från ") +
                               qs(record->date) + QStringLiteral("?"),
                           Role::Body);
    text->setObjectName(QStringLiteral("deleteSnapshotText"));
    text->setWordWrap(true);
    dialog->body()->addWidget(text);
    QPushButton* cancel = dialog->addCancelButton();
    auto* remove = dialog->addButton(QStringLiteral("Ta bort"), Role::Danger);
    remove->setObjectName(QStringLiteral("confirmDeleteButton"));
    // Enter presses the focused button ("Ta bort" when the panel opens);
    // Escape and the backdrop cancel.
    for (QPushButton* button : {cancel, remove}) button->setAutoDefault(true);
    // On failure the dialog stays open, so the user can try again or cancel.
    connect(remove, &QPushButton::clicked, this, [this, dialog, id] {
        const Status status = deleteSnapshot(ctx_.store(), id);
        if (!status) {
            logFailure("Failed to delete snapshot:", status.error());
            ctx_.dialogs.notify(this, QStringLiteral("Kunde inte ta bort månadskoll"));
            return;
        }
        dialog->closeDialog();
        emit changed();
    });
    dialog->open(remove);
}

}  // namespace saldovyn
