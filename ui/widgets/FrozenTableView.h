#pragma once

#include <QTableView>

namespace saldovyn {

class GroupedHeaderView;

// A table whose header rows and first `frozenColumns` columns stay in place
// while it scrolls both ways: a second view over the same model, showing only
// those columns, lies over the left edge and follows the vertical scrolling.
// Both views share the selection, so keyboard navigation passes between them.
class FrozenTableView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenTableView(int frozenColumns = 1, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The view that draws the frozen columns (editors of those cells live there).
    QTableView* frozenView() const { return frozen_; }
    // The view that draws a cell of this column.
    QTableView* viewFor(int column) { return column < frozenColumns_ ? frozen_ : this; }
    int frozenColumns() const { return frozenColumns_; }
    // Widths from the header labels and the cells' texts, within [min, max].
    void fitColumns(int minWidth, int maxWidth);
    // The height that shows every row without a vertical scroll bar.
    int fullHeight() const;
    // Keeps a cell clear of the frozen columns.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    void syncFrozen();
    void placeFrozen();
    int frozenWidth() const;

    QTableView* frozen_ = nullptr;
    GroupedHeaderView* header_ = nullptr;
    GroupedHeaderView* frozenHeader_ = nullptr;
    int frozenColumns_;
};

}  // namespace saldovyn
