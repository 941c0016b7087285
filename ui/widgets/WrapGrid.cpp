/*
 * Arranges items left to right in equal columns, wrapping into rows as tall as their tallest item.
 * One routine, arrange, does both jobs: heightForWidth runs it as a dry measurement and
 * setGeometry runs it again to place the items, so the reported height and the real placement
 * agree for a given width.
 */
#include "widgets/WrapGrid.h"

#include <QWidget>
#include <algorithm>

namespace saldovyn {

WrapGrid::WrapGrid(int minItemWidth, int spacing, QWidget* parent)
    : QLayout(parent), minItemWidth_(minItemWidth) {
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
WrapGrid::~WrapGrid() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void WrapGrid::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* WrapGrid::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* WrapGrid::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int WrapGrid::columnsFor(int width) const {
    const int gap = spacing();
    // n columns need only n - 1 gaps, so one gap is added to the width: 620 with minimum 200 and
    // gap 10 gives 630 / 210 = 3.
    const int fit = (width + gap) / std::max(1, minItemWidth_ + gap);
    // Capping at the item count lets a few items stretch across the row; the inner max keeps the
    // bounds valid when there are none.
    return std::clamp(fit, 1, std::max(1, static_cast<int>(items_.size())));
}

QSize WrapGrid::minimumSize() const {
    int height = 0;
    for (QLayoutItem* item : items_) height = std::max(height, item->minimumSize().height());
    return QSize(minItemWidth_, height);
}

QSize WrapGrid::sizeHint() const {
    const int columns = std::max<int>(1, static_cast<int>(items_.size()));
    const int width = columns * minItemWidth_ + (columns - 1) * spacing();
    return QSize(width, heightForWidth(width));
}

int WrapGrid::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

void WrapGrid::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapGrid::arrange(const QRect& rect, bool apply) const {
    const int gap = spacing();
    const int columns = columnsFor(rect.width());
    const int itemWidth = std::max(1, (rect.width() - (columns - 1) * gap) / columns);
    int y = rect.y();
    for (qsizetype first = 0; first < items_.size(); first += columns) {
        const qsizetype last = std::min<qsizetype>(first + columns, items_.size());
        int rowHeight = 0;
        for (qsizetype i = first; i < last; ++i) {
            QLayoutItem* item = items_[i];
            const int h = item->hasHeightForWidth() ? item->heightForWidth(itemWidth)
                                                    : item->sizeHint().height();
            rowHeight = std::max(rowHeight, h);
        }
        if (apply) {
            for (qsizetype i = first; i < last; ++i) {
                const int x = rect.x() + static_cast<int>(i - first) * (itemWidth + gap);
                items_[i]->setGeometry(QRect(x, y, itemWidth, rowHeight));
            }
        }
        y += rowHeight + gap;
    }
    // Drops the gap added after the last row.
    return items_.isEmpty() ? 0 : y - gap - rect.y();
}

}  // namespace saldovyn
