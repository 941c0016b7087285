#pragma once

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QWidget>
#include <optional>
#include <string>

#include "finance/finance_data.h"
#include "widgets/ViewContext.h"

namespace saldovyn {

class FrozenTableView;
class MonthlyTableModel;

// The monthly table with its in-place editing, row deletion and the two row
// actions of the overview's toolbar. It shows the document the overview read;
// after every change it emits changed() and the overview reads again.
class MonthlyTableView : public QWidget {
    Q_OBJECT
public:
    explicit MonthlyTableView(const ViewContext& ctx, QWidget* parent = nullptr);

    // Shows the document as read; any open editor is closed, or with
    // `keepEditor` opened again on the same cell with what was typed in it
    // (closed with a notice when its record or account is gone).
    void setData(const FinanceData& document, bool keepEditor = false);

    // "+ Lägg till rad" and "Kopiera senaste raden".
    void addMonth();
    void copyLatest();

    // Opens the editor of a cell with its text selected (the record's value
    // when `text` is none). False when the cell is not shown.
    bool openEditor(const std::string& snapshotId, const std::string& field,
                    std::optional<QString> text = std::nullopt);
    QLineEdit* editor() const { return editor_; }
    FrozenTableView* table() const { return table_; }
    MonthlyTableModel* model() const { return model_; }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Cell {
        std::string snapshotId;
        std::string field;
    };

    void cellClicked(const QModelIndex& index);
    // Saves the open editor; false when refused or failed (it stays open).
    bool saveEdit();
    void closeEditor();
    // Saves, then edits `target` (starting from its value as last read).
    void saveAndMove(std::optional<Cell> target);
    void confirmDelete(int row);
    const Snapshot* snapshot(const std::string& id) const;
    void fitHeight();

    ViewContext ctx_;
    FinanceData data_;
    FrozenTableView* table_;
    MonthlyTableModel* model_;
    QPointer<QLineEdit> editor_;
    QPointer<QTableView> editorView_;
    QPersistentModelIndex editorIndex_;
    Cell edited_;
    bool saving_ = false;
};

}  // namespace saldovyn
