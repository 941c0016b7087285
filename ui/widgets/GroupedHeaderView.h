#pragma once

#include <QHeaderView>

namespace saldovyn {

// Header roles a model can answer for a horizontal section, besides the
// display text of the lower row (and its FontRole/ForegroundRole).
enum HeaderRole {
    // The upper row's text; adjacent sections with the same HeaderGroupIdRole
    // share one cell spanning them.
    HeaderGroupRole = Qt::UserRole + 1000,
    HeaderGroupIdRole,
    HeaderGroupBackgroundRole,  // QColor of the upper cell
    HeaderGroupForegroundRole,  // QColor of its text
};

// A horizontal header of two rows: groups spanning several columns above, the
// columns' own labels below. Texts are shown in capitals; column labels longer
// than maxLabelWidth() are cut with an ellipsis.
class GroupedHeaderView : public QHeaderView {
public:
    explicit GroupedHeaderView(QWidget* parent = nullptr);

    int maxLabelWidth() const { return maxLabelWidth_; }
    int rowHeight() const;
    // Pixels at the left edge covered by something else (frozen columns): a
    // group's text is centred in the part of it that can be seen.
    void setLeftInset(int pixels) { leftInset_ = pixels; }
    // The width a section needs for its label (capped by maxLabelWidth()).
    int labelWidth(int logicalIndex) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QVariant groupId(int logicalIndex) const;

    int maxLabelWidth_ = 150;
    int leftInset_ = 0;
};

}  // namespace saldovyn
