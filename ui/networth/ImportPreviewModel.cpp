/*
 * Serves an already prepared table of texts to a Qt view: setTable swaps the whole table in, and
 * the other methods read it on request. Columns follow the headers; rows follow the data, plus one
 * extra line when there is a text about rows left out. data() knows that line only by its row
 * number, so it must agree with rowCount().
 */
#include "networth/ImportPreviewModel.h"

#include <QFont>

#include "widgets/Console.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

// Each call is a full reset, since both size and headers may differ. The swap has to sit between
// the begin and end calls so that views drop their old indexes.
void ImportPreviewModel::setTable(ImportPreviewTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // With 5 rows and a text for the rest this gives 6, and row 5 is the extra line.
    return static_cast<int>(table_.rows.size()) + (hasMoreRowsLine() ? 1 : 0);
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.headers.size());
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    if (row >= table_.rows.size()) {  // the line that counts the rows left out
        switch (role) {
            case Qt::DisplayRole:
            case Qt::AccessibleTextRole:
                return column == 0 ? qs(table_.moreRowsText) : QVariant();
            case Qt::TextAlignmentRole:
                return int(Qt::AlignCenter);
            case Qt::FontRole: {
                QFont font;
                font.setItalic(true);
                return font;
            }
            case Qt::ForegroundRole:
                return theme::colour(theme::Colour::Muted);
            default:
                return {};
        }
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            // Each row must hold a text for every header, since the column count comes from the
            // headers alone.
            return qs(table_.rows[row][column]);
        case Qt::TextAlignmentRole:
            return int((column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        case Qt::FontRole:
            if (column > 0) return monospaceFont(13);
            return {};
        default:
            return {};
    }
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(table_.headers.size()))
        return {};
    if (role == Qt::DisplayRole) return qs(table_.headers[static_cast<std::size_t>(section)]);
    if (role == Qt::TextAlignmentRole)
        return int((section == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    return {};
}

}  // namespace saldovyn
