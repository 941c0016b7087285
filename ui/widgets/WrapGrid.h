#pragma once

#include <QLayout>
#include <QList>

namespace saldovyn {

// Lays its items out in rows of equal-width columns: as many columns as fit
// with each item at least `minItemWidth` wide, the rest wrapping onto the next
// row (cards, chart boxes).
class WrapGrid : public QLayout {
public:
    WrapGrid(int minItemWidth, int spacing, QWidget* parent = nullptr);
    ~WrapGrid() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

    int columnsFor(int width) const;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int minItemWidth_;
};

}  // namespace saldovyn
