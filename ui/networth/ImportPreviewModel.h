#pragma once

#include <QAbstractTableModel>

#include "finance/balance_import.h"

namespace saldovyn {

// The first rows of a parsed paste as the preview shows them; a last line
// across all columns says how many rows are left out.
class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTable(ImportPreviewTable table);
    bool hasMoreRowsLine() const { return !table_.moreRowsText.empty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ImportPreviewTable table_;
};

}  // namespace saldovyn
