#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <unordered_map>
#include <vector>

#include "finance/finance_data.h"
#include "transactions/category_picker.h"
#include "transactions/month_list.h"
#include "transactions/transaction_data.h"

namespace saldovyn {

// The month list as a table: one row per transaction, with everything a row
// shows worked out once when the list is set, not on every paint.
class MonthTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { DateColumn, DescriptionColumn, AmountColumn, CategoryColumn, DeleteColumn };
    static constexpr int kColumns = 5;
    // The account name drawn under the description.
    static constexpr int kAccountRole = Qt::UserRole + 1;
    // CategoryButtonKind of the category cell.
    static constexpr int kButtonKindRole = Qt::UserRole + 2;

    explicit MonthTableModel(QObject* parent = nullptr);

    void setRows(std::vector<Transaction> rows, const std::vector<Account>& accounts,
                 const std::vector<Category>& categories,
                 const std::unordered_map<std::string, std::string>& suggestions, SortState sort);
    const Transaction& transaction(int row) const { return rows_[size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        QString date;
        QString description;
        QString account;
        QString amount;
        QString button;
        CategoryButtonKind kind;
    };
    std::vector<Transaction> rows_;
    std::vector<Row> shown_;
    SortState sort_;
};

// Draws the cells that are more than text: the description with its account,
// the coloured amount, the category button in its four looks and the "×".
class MonthTableDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the category button sits inside its cell.
    static QRect buttonRect(const QRect& cell);
};

// The table of the month list. The category button and the "×" are drawn in
// their cells, so the table itself acts on them: a click, or Enter or Space on
// the cell (Delete anywhere on a row deletes), which keeps both reachable from
// the keyboard and by assistive technology through the cell's text.
class MonthTableView : public QTableView {
    Q_OBJECT
public:
    explicit MonthTableView(QWidget* parent = nullptr);
    MonthTableModel* monthModel() const { return model_; }

    // The category button of a row, in the coordinates of `to`.
    QRect categoryButtonRect(int row, QWidget* to) const;
    // Makes the table exactly as tall as its rows, so the page scrolls instead.
    void fitHeight();

signals:
    void categoryRequested(int row);
    void deleteRequested(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MonthTableModel* model_;
};

}  // namespace saldovyn
