/*
 * Keeps the first columns of a table in place while the others scroll sideways, by laying a second
 * table view over the left edge. Both views share one model and one selection, and the overlay
 * takes its column widths and row heights from the main view. syncFrozen() sets the overlay up
 * again when the model's columns change, and placeFrozen() fits its geometry after a change of
 * width or layout. The main view still has the frozen columns underneath, which is why scrollTo()
 * must reckon with a covered strip.
 */
#include "widgets/FrozenTableView.h"

#include <QHash>
#include <QHeaderView>
#include <QScrollBar>

#include "widgets/GroupedHeaderView.h"

namespace saldovyn {

FrozenTableView::FrozenTableView(int frozenColumns, QWidget* parent)
    : QTableView(parent), frozenColumns_(frozenColumns) {
    header_ = new GroupedHeaderView(this);
    setHorizontalHeader(header_);
    verticalHeader()->hide();
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);

    frozen_ = new QTableView(this);
    frozen_->setObjectName(QStringLiteral("frozenColumns"));
    frozenHeader_ = new GroupedHeaderView(frozen_);
    frozen_->setHorizontalHeader(frozenHeader_);
    frozen_->verticalHeader()->hide();
    // The keyboard focus stays with the main view, so the keys have one current cell to move.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll mode must match the main view's, because the two scroll bars exchange raw values:
    // counted per item, 3 would mean three rows instead of three pixels.
    frozen_->setVerticalScrollMode(ScrollPerPixel);
    frozen_->setFrameShape(QFrame::NoFrame);
    // Accessibility reads the table once, from the main view.
    frozen_->setAccessibleName(QString());
    // The overlay has to lie above the viewport to be seen and to receive the mouse over the
    // frozen columns.
    viewport()->stackUnder(frozen_);

    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical < frozenColumns_) {
            frozen_->setColumnWidth(logical, size);
            placeFrozen();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { frozen_->setRowHeight(logical, size); });
    // The bars drive each other without looping, since setValue() emits nothing when the value is
    // unchanged.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void FrozenTableView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    frozen_->setModel(model);
    // QTableView::setModel() creates a new selection model, so it is shared anew after each change
    // of model; a selection made in either view then shows in both.
    frozen_->setSelectionModel(selectionModel());
    if (model) {
        // Connected after both views have taken the model, so that their own slots run first and
        // syncFrozen() finds the new columns in place.
        connect(model, &QAbstractItemModel::modelReset, this, &FrozenTableView::syncFrozen);
        connect(model, &QAbstractItemModel::columnsInserted, this, &FrozenTableView::syncFrozen);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &FrozenTableView::syncFrozen);
    }
    syncFrozen();
}

void FrozenTableView::syncFrozen() {
    if (!model()) return;
    for (int c = 0; c < model()->columnCount(); ++c) {
        // Set in both directions, because inserted or removed columns can move a column across the
        // border.
        frozen_->setColumnHidden(c, c >= frozenColumns_);
        if (c < frozenColumns_) frozen_->setColumnWidth(c, columnWidth(c));
    }
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // Equal header heights keep the rows of the two views level.
    frozenHeader_->setFixedHeight(header_->sizeHint().height());
    placeFrozen();
}

int FrozenTableView::frozenWidth() const {
    int width = 0;
    for (int c = 0; c < frozenColumns_; ++c) width += columnWidth(c);
    return width;
}

void FrozenTableView::placeFrozen() {
    if (!frozen_) return;  // still being built
    // Two frozen columns of 120 and 80 pixels give an inset and an overlay width of 200. The
    // viewport's height leaves out the horizontal scroll bar, so the overlay does not cover it.
    header_->setLeftInset(frozenWidth());
    frozen_->setGeometry(frameWidth(), frameWidth(), frozenWidth(),
                         viewport()->height() + horizontalHeader()->height());
}

void FrozenTableView::fitColumns(int minWidth, int maxWidth) {
    if (!model()) return;
    // Measuring every cell of a long history costs more than the rest of the
    // update; an even sample of rows (the newest included) finds the widths.
    constexpr int kSampledRows = 48;
    const int rows = model()->rowCount();
    // 1000 rows give the step 20 and 50 measured rows; below 96 rows the step is 1 and each row is
    // measured. Row 0 is always in the sample.
    const int step = qMax(1, rows / kSampledRows);
    // Metrics are kept per font, as many cells share one. The reference from metricsFor() is used
    // at once, since a later insert may move the entries.
    QHash<QString, QFontMetrics> metrics;
    auto metricsFor = [&](const QFont& cellFont) -> const QFontMetrics& {
        const QString key = cellFont.key();
        auto it = metrics.find(key);
        if (it == metrics.end()) it = metrics.insert(key, QFontMetrics(cellFont));
        return *it;
    };
    for (int c = 0; c < model()->columnCount(); ++c) {
        int width = header_->labelWidth(c);
        for (int r = 0; r < rows; r += step) {
            const QModelIndex index = model()->index(r, c);
            QFont cellFont = font();
            const QVariant f = index.data(Qt::FontRole);
            // Attributes that the cell's font leaves open are taken from the table's font, so the
            // measured font matches the drawn one.
            if (f.isValid()) cellFont = f.value<QFont>().resolve(font());
            width = qMax(width, metricsFor(cellFont).horizontalAdvance(
                                    index.data(Qt::DisplayRole).toString()) +
                                    32);
        }
        // For a frozen column the header's sectionResized signal passes the new width on to the
        // overlay. The maximum wins over long text: with limits of 80 and 200, a width of 222
        // becomes 200.
        setColumnWidth(c, qBound(minWidth, width, maxWidth));
    }
}

// Adds up the height at which no row needs vertical scrolling: header, frame, each row and, where
// needed, the horizontal scroll bar.
int FrozenTableView::fullHeight() const {
    int height = header_->sizeHint().height() + 2 * frameWidth();
    if (model()) {
        for (int r = 0; r < model()->rowCount(); ++r) height += rowHeight(r);
    }
    // The maximum is checked too, because a bar that is needed does not count as visible while the
    // table itself is hidden.
    if (horizontalScrollBar()->isVisible() || horizontalScrollBar()->maximum() > 0) {
        height += horizontalScrollBar()->sizeHint().height();
    }
    return height;
}

void FrozenTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeFrozen();
}

void FrozenTableView::updateGeometries() {
    // The header's own size hint is one row; make room for both.
    if (header_) header_->setFixedHeight(header_->sizeHint().height());
    // The base call lays out the header and viewport, so the header's height is fixed before it
    // and the overlay, which reads the viewport's height, is placed after it.
    QTableView::updateGeometries();
    placeFrozen();
}

void FrozenTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.column() >= frozenColumns_) {
        QTableView::scrollTo(index, hint);
        // The base class counts a cell under the overlay as visible. With a frozen width of 200
        // and the cell's left edge at 150, 50 pixels are hidden, and scrolling back by 50 puts the
        // edge at 200.
        const int hiddenPart = frozenWidth() - visualRect(index).left();
        if (hiddenPart > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hiddenPart);
        return;
    }
    // A frozen cell is always in sight sideways; only the rows may need to move.
    const int horizontal = horizontalScrollBar()->value();
    // The base class would also scroll sideways to the column's own place under the overlay, so
    // the old horizontal value is put back.
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(horizontal);
}

}  // namespace saldovyn
