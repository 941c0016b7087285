/*
 * Paints a two-row table header in which neighbouring sections with equal group ids look like one
 * upper cell. Qt paints one section at a time, so each paint works out the extent of the whole
 * group from the model and then draws, clipped, only the section's own slice of it. Measuring and
 * painting start from the same font and row height, so a change to either affects both.
 */
#include "widgets/GroupedHeaderView.h"

#include <QPainter>

#include "widgets/Palette.h"

namespace saldovyn {

using theme::Colour;

namespace {

// Pixels kept free on each side of a column label; a group's text gets half as much per side.
constexpr int kPadding = 10;

QFont headerFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}

}  // namespace

GroupedHeaderView::GroupedHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

// The text height plus 14 pixels of room. sizeHint() asks for two such rows and paintSection()
// splits the section at this height.
int GroupedHeaderView::rowHeight() const { return QFontMetrics(headerFont(font())).height() + 14; }

QSize GroupedHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(2 * rowHeight());
    return size;
}

// The cap applies to the text alone, before padding and slack: with the default of 150 the result
// is at most 150 + 20 + 4 = 174. Without a model it is 0.
int GroupedHeaderView::labelWidth(int logicalIndex) const {
    if (!model()) return 0;
    QFont font = headerFont(this->font());
    const QVariant f = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    // resolve() takes from the header font only what the model's font leaves unset, so a model
    // font that sets just italic keeps the header's size and weight.
    if (f.isValid()) font = f.value<QFont>().resolve(font);
    const QString text =
        model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().toUpper();
    // Some slack: the painter's letter spacing is not always in the metrics.
    return qMin(QFontMetrics(font).horizontalAdvance(text) + text.size(), maxLabelWidth_) +
           2 * kPadding + 4;
}

// Needs a model; paintSection() returns early without one. Sections for which the model gives no
// id compare equal, so neighbours among them form a group too.
QVariant GroupedHeaderView::groupId(int logicalIndex) const {
    return model()->headerData(logicalIndex, orientation(), HeaderGroupIdRole);
}

void GroupedHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!model() || !rect.isValid()) return;
    painter->save();
    const int half = rowHeight();
    const QRect upper(rect.left(), rect.top(), rect.width(), half);
    // The lower row takes whatever height is left, so a header taller than two rows has no
    // unpainted strip.
    const QRect lower(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    const QFont baseFont = headerFont(font());

    // The group cell spans its sections; each section paints its own slice of it.
    int first = logicalIndex;
    int last = logicalIndex;
    // The search runs over logical indexes, so it relies on the sections standing in logical
    // order. It stops at a hidden section: a group with a hidden column in its middle is drawn as
    // two cells.
    const QVariant id = groupId(logicalIndex);
    while (first > 0 && !isSectionHidden(first - 1) && groupId(first - 1) == id) --first;
    while (last + 1 < count() && !isSectionHidden(last + 1) && groupId(last + 1) == id) ++last;
    // Narrows the group to its visible part. With sections of 100 pixels at 40, 140 and 240, an
    // inset of 120 and a viewport 300 wide, the section at 140 gets left = max(40, min(120, 140))
    // = 120 and right = min(340, max(300, 240)) = 300, so its text is centred in 120 to 300.
    const int left = qMax(sectionViewportPosition(first), qMin(leftInset_, rect.left()));
    const int right = qMin(sectionViewportPosition(last) + sectionSize(last),
                           qMax(viewport()->width(), rect.right() + 1));
    const QRect group(left, rect.top(), right - left, half);

    const QVariant groupBackground =
        model()->headerData(logicalIndex, orientation(), HeaderGroupBackgroundRole);
    const QVariant groupForeground =
        model()->headerData(logicalIndex, orientation(), HeaderGroupForegroundRole);
    // The text is laid out over the whole group, and the clip keeps this section from painting
    // over its neighbours' slices.
    painter->setClipRect(upper);
    painter->fillRect(upper, groupBackground.isValid() ? groupBackground.value<QColor>()
                                                       : theme::colour(Colour::Grey100));
    painter->setFont(baseFont);
    painter->setPen(groupForeground.isValid() ? groupForeground.value<QColor>()
                                              : theme::colour(Colour::InkHeader));
    const QString groupText =
        model()->headerData(logicalIndex, orientation(), HeaderGroupRole).toString().toUpper();
    painter->drawText(
        group.adjusted(kPadding / 2, 0, -kPadding / 2, 0), Qt::AlignCenter,
        painter->fontMetrics().elidedText(groupText, Qt::ElideRight, group.width() - kPadding));
    painter->setPen(theme::colour(Colour::Grey300));
    painter->drawLine(upper.bottomLeft(), upper.bottomRight());
    // Only the group's last section draws the right-hand line; on the others it would cut through
    // the shared cell.
    if (logicalIndex == last) painter->drawLine(upper.topRight(), upper.bottomRight());

    painter->setClipRect(lower);
    painter->fillRect(lower, theme::colour(Colour::Grey100));
    QFont labelFont = baseFont;
    const QVariant f = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    if (f.isValid()) labelFont = f.value<QFont>().resolve(baseFont);
    painter->setFont(labelFont);
    const QVariant fg = model()->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
    painter->setPen(fg.isValid() ? fg.value<QColor>() : theme::colour(Colour::InkHeader));
    const QString label =
        model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().toUpper();
    const QVariant align = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    // The cap holds even in a wider column, so widening one beyond it does not reveal more of a
    // long label.
    const int width = qMin(lower.width() - kPadding * 2, maxLabelWidth_);
    painter->drawText(
        lower.adjusted(kPadding, 0, -kPadding, 0),
        align.isValid() ? Qt::Alignment(align.toInt()) | Qt::AlignVCenter : Qt::AlignCenter,
        painter->fontMetrics().elidedText(label, Qt::ElideRight, width));
    painter->setPen(theme::colour(Colour::Grey300));
    painter->drawLine(lower.bottomLeft(), lower.bottomRight());
    painter->drawLine(lower.topRight(), lower.bottomRight());
    painter->restore();
}

}  // namespace saldovyn
