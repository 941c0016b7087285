#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "finance/monthly_table.h"

namespace saldovyn {

// The monthly table as a model: one row per record (newest first), the columns
// of monthlyColumns(). Editing itself is done by the view; the model only says
// which cells are editable and what they hold.
class MonthlyTableModel : public QAbstractTableModel {
public:
    enum class Kind {
        Date,
        Asset,
        HiddenAssets,
        Liability,
        HiddenLiabilities,
        Cash,
        Equity,
        Assets,
        Liabilities,
        NetWorth,
        MonthChange,
        YearChange,
        Delete
    };

    // True for an amount filled from a bank's file (the cell shows a mark).
    static constexpr int FromFileRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    // Keeps row and column positions (and with them open editors and the
    // current cell) when the shape is unchanged; resets otherwise.
    void setTable(MonthlyTable table);
    const MonthlyTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    Kind kind(int column) const { return columns_[static_cast<std::size_t>(column)].kind; }
    // "date" or the account's id for an editable column, else empty.
    const std::string& field(int column) const;
    int columnOf(std::string_view field) const;  // −1 when not shown
    int rowOf(std::string_view snapshotId) const;
    const std::string& snapshotId(int row) const;

private:
    struct Column {
        Kind kind;
        int account = -1;  // index among the visible assets or liabilities
        std::string field;
        int group = 0;
    };
    std::vector<Column> columnsFor(const MonthlyColumns& columns) const;
    QString text(const MonthlyRow& row, const Column& column) const;
    // The file the amount of an account cell was filled from, if any.
    const std::optional<AmountSource>& source(const MonthlyRow& row, const Column& column) const;

    MonthlyTable table_;
    std::vector<Column> columns_;
};

}  // namespace saldovyn
