/*
 * Turns a finished monthly table into cells and two-level headers for a Qt view. setTable derives
 * a list of column descriptions from the table's column data and stores both together; data() and
 * headerData() then look up the row and the description and choose text, font and colour by the
 * column's kind. The amounts arrive as finished texts, so nothing is calculated or formatted here.
 * Column descriptions, header labels and group numbers are matched purely by position, so
 * columnsFor must lay the columns out in the same order as the labels and groups in the table.
 */
#include "networth/MonthlyTableModel.h"

#include <QColor>
#include <QFont>

#include "widgets/Console.h"
#include "widgets/GroupedHeaderView.h"
#include "widgets/Palette.h"
#include "widgets/Widgets.h"

namespace saldovyn {

using theme::Colour;

namespace {

using Kind = MonthlyTableModel::Kind;

// Asked for at each use: the look can change while the table is shown.
QColor textColour() { return theme::colour(Colour::InkTable); }
QColor mutedColour() { return theme::colour(Colour::Muted); }
QColor redColour() { return theme::colour(Colour::DangerText); }

struct GroupLook {
    QColor background;
    QColor text;
};

// Picks the colours by the group's shown label, so a label changed where the groups are built has
// to be changed here too. Other labels get the grey look, as does a column whose group number lies
// outside the group list.
GroupLook groupLook(const std::string& label) {
    if (label == "Tillgångar")
        return {theme::colour(Colour::AssetRowTint), theme::colour(Colour::AssetText)};
    if (label == "Skulder")
        return {theme::colour(Colour::DangerRowTint), theme::colour(Colour::DangerText)};
    if (label == "Totalt")
        return {theme::colour(Colour::WarningTint), theme::colour(Colour::WarningInk)};
    if (label == "Nettoförmögenhet")
        return {theme::colour(Colour::InfoTint), theme::colour(Colour::PrimaryDark)};
    return {theme::colour(Colour::Grey100), theme::colour(Colour::InkHeader)};
}

QFont makeMonoFont(bool italic, bool bold) {
    QFont font = monospaceFont(13);
    font.setItalic(italic);
    if (bold) font.setWeight(QFont::DemiBold);
    return font;
}

// Asked for on every paint of every cell; made once.
const QFont& monoFont(bool italic = false, bool bold = false) {
    // Built on the first call and handed out by reference from then on, so the fonts, unlike the
    // colours above, do not follow a later change of look.
    static const QFont plain = makeMonoFont(false, false);
    static const QFont slanted = makeMonoFont(true, false);
    static const QFont strong = makeMonoFont(false, true);
    // Italic wins over bold. data() never asks for both: hidden sums are italic and only the net
    // worth is bold.
    return italic ? slanted : bold ? strong : plain;
}

const QFont& deleteFont() {
    static const QFont font = [] {
        QFont f;
        f.setPixelSize(18);
        f.setWeight(QFont::Bold);
        return f;
    }();
    return font;
}

bool isHiddenSum(Kind kind) {
    return kind == Kind::HiddenAssets || kind == Kind::HiddenLiabilities;
}

}  // namespace

// Lays out the columns from left to right and numbers their header groups. Two visible assets, a
// hidden-assets column, no liabilities and an equity column give: date (group 0), two assets and
// their hidden sum (1), cash, equity, assets and liabilities (2), net worth and both changes (3),
// delete (4), 12 columns in all. Only the date and the account columns get a field, which is what
// makes a cell editable.
std::vector<MonthlyTableModel::Column> MonthlyTableModel::columnsFor(
    const MonthlyColumns& c) const {
    std::vector<Column> out;
    int group = 0;
    out.push_back({Kind::Date, -1, "date", group++});
    // A group number is used up only when the group has at least one column. Counting an empty
    // group would shift the later columns away from their labels in the table's group list.
    if (!c.visibleAssets.empty() || c.hiddenAssetsColumn) {
        for (std::size_t i = 0; i < c.visibleAssets.size(); ++i)
            out.push_back({Kind::Asset, static_cast<int>(i), c.visibleAssets[i].id, group});
        if (c.hiddenAssetsColumn) out.push_back({Kind::HiddenAssets, -1, {}, group});
        ++group;
    }
    if (!c.visibleLiabilities.empty() || c.hiddenLiabilitiesColumn) {
        for (std::size_t i = 0; i < c.visibleLiabilities.size(); ++i)
            out.push_back(
                {Kind::Liability, static_cast<int>(i), c.visibleLiabilities[i].id, group});
        if (c.hiddenLiabilitiesColumn) out.push_back({Kind::HiddenLiabilities, -1, {}, group});
        ++group;
    }
    out.push_back({Kind::Cash, -1, {}, group});
    if (c.equityColumn) out.push_back({Kind::Equity, -1, {}, group});
    out.push_back({Kind::Assets, -1, {}, group});
    // The increment sits on the last column of a group, so that column still gets the old number
    // and the next one starts a new group.
    out.push_back({Kind::Liabilities, -1, {}, group++});
    out.push_back({Kind::NetWorth, -1, {}, group});
    out.push_back({Kind::MonthChange, -1, {}, group});
    out.push_back({Kind::YearChange, -1, {}, group++});
    out.push_back({Kind::Delete, -1, {}, group});
    return out;
}

// The new columns are worked out first, because the choice between a reset and a plain update
// needs the old and the new shape side by side. The very first call resets, as the column list is
// empty until then and columnsFor returns at least eight.
void MonthlyTableModel::setTable(MonthlyTable table) {
    std::vector<Column> columns = columnsFor(table.columns);
    // Shape means the number of rows, the header labels, and each column's kind and field. A
    // changed amount keeps it, while an added month or a renamed account header does not. Record
    // ids are not compared, so an unchanged row number may stand for another record afterwards;
    // look rows up again by id.
    const bool sameShape = table.rows.size() == table_.rows.size() &&
                           columns.size() == columns_.size() &&
                           table.columns.labels == table_.columns.labels &&
                           std::equal(columns.begin(), columns.end(), columns_.begin(),
                                      [](const Column& a, const Column& b) {
                                          return a.kind == b.kind && a.field == b.field;
                                      });
    if (!sameShape) beginResetModel();
    table_ = std::move(table);
    columns_ = std::move(columns);
    if (!sameShape) {
        endResetModel();
        return;
    }
    // Without rows there is no cell to name as a corner of the changed area, so only the headers
    // are announced.
    if (!table_.rows.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int MonthlyTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int MonthlyTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// The column must exist, as there is no range check. The reference points into the column list and
// lasts until the next setTable.
const std::string& MonthlyTableModel::field(int column) const {
    return columns_[static_cast<std::size_t>(column)].field;
}

int MonthlyTableModel::columnOf(std::string_view field) const {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        // Columns that cannot be edited have an empty field; skipping them keeps a search for an
        // empty field from landing on the first of them.
        if (!columns_[c].field.empty() && columns_[c].field == field) return static_cast<int>(c);
    }
    return -1;
}

int MonthlyTableModel::rowOf(std::string_view snapshotId) const {
    for (std::size_t r = 0; r < table_.rows.size(); ++r) {
        if (table_.rows[r].snapshotId == snapshotId) return static_cast<int>(r);
    }
    return -1;
}

// The row must exist. Copy the id if it has to outlive the next setTable, which replaces the rows
// it points into.
const std::string& MonthlyTableModel::snapshotId(int row) const {
    return table_.rows[static_cast<std::size_t>(row)].snapshotId;
}

QString MonthlyTableModel::text(const MonthlyRow& row, const Column& column) const {
    // For columns without an account this turns −1 into a huge number, so it may be used only in
    // the asset and liability cases.
    const auto account = static_cast<std::size_t>(column.account);
    switch (column.kind) {
        case Kind::Date:
            return qs(row.date);
        case Kind::Asset:
            return qs(row.assetTexts[account]);
        case Kind::HiddenAssets:
            return qs(row.hiddenAssetsText);
        case Kind::Liability:
            return qs(row.liabilityTexts[account]);
        case Kind::HiddenLiabilities:
            return qs(row.hiddenLiabilitiesText);
        case Kind::Cash:
            return qs(row.cashText);
        case Kind::Equity:
            return qs(row.equityText);
        case Kind::Assets:
            return qs(row.assetsText);
        case Kind::Liabilities:
            return qs(row.liabilitiesText);
        case Kind::NetWorth:
            return qs(row.netWorthText);
        case Kind::MonthChange:
            return qs(row.monthChange.text);
        case Kind::YearChange:
            return qs(row.yearChange.text);
        case Kind::Delete:
            return QStringLiteral("×");
    }
    return {};
}

const std::optional<AmountSource>& MonthlyTableModel::source(const MonthlyRow& row,
                                                             const Column& column) const {
    // The result is a reference, so "no source" needs an object that outlives the call.
    static const std::optional<AmountSource> kNone;
    const auto account = static_cast<std::size_t>(column.account);
    // A row may carry fewer sources than amounts; an account past the end counts as having none.
    if (column.kind == Kind::Asset && account < row.assetSources.size())
        return row.assetSources[account];
    if (column.kind == Kind::Liability && account < row.liabilitySources.size())
        return row.liabilitySources[account];
    return kNone;
}

QVariant MonthlyTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const MonthlyRow& row = table_.rows[static_cast<std::size_t>(index.row())];
    const Column& column = columns_[static_cast<std::size_t>(index.column())];
    switch (role) {
        case Qt::DisplayRole:
            return text(row, column);
        case Qt::AccessibleTextRole:
            if (column.kind == Kind::Delete) return QStringLiteral("Ta bort månadskoll");
            // The mark's meaning is read out with the amount.
            if (const auto& from = source(row, column))
                return text(row, column) + QStringLiteral(" (") + qs(amountSourceText(*from)) +
                       QStringLiteral(")");
            return text(row, column);
        case Qt::ToolTipRole:
            if (column.kind == Kind::Delete) return QStringLiteral("Ta bort månadskoll");
            if (const auto& from = source(row, column)) return qs(amountSourceText(*from));
            return {};
        case FromFileRole:
            return source(row, column).has_value();
        case Qt::TextAlignmentRole:
            if (column.kind == Kind::Date || column.kind == Kind::Delete) {
                return QVariant::fromValue(Qt::AlignCenter);
            }
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole:
            if (column.kind == Kind::Delete) return deleteFont();
            // The hidden sums are slanted, the net worth is strong and the other amounts are
            // plain, all in the same fixed-width face so that digits line up down the column.
            return monoFont(isHiddenSum(column.kind), column.kind == Kind::NetWorth);
        case Qt::ForegroundRole:
            switch (column.kind) {
                case Kind::HiddenAssets:
                case Kind::HiddenLiabilities:
                    return mutedColour();
                case Kind::MonthChange:
                    // Whether a change is red was settled when the row was built; the sign is not
                    // examined here.
                    return row.monthChange.red ? redColour() : textColour();
                case Kind::YearChange:
                    return row.yearChange.red ? redColour() : textColour();
                case Kind::Delete:
                    return redColour();
                default:
                    return textColour();
            }
        default:
            return {};
    }
}

QVariant MonthlyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Each row is headed by its record's date, so that a screen reader names
    // the row of a cell also when the date column is scrolled out of view.
    if (orientation == Qt::Vertical && section >= 0 && section < rowCount() &&
        (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)) {
        return qs(table_.rows[static_cast<std::size_t>(section)].date);
    }
    // Other vertical roles and sections out of range get Qt's own answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const Column& column = columns_[static_cast<std::size_t>(section)];
    const auto& groups = table_.columns.groups;
    // A group number beyond the list yields an empty label instead of a read past the end. The
    // temporary lives as long as the reference bound to it.
    const std::string& group = column.group < static_cast<int>(groups.size())
                                   ? groups[static_cast<std::size_t>(column.group)].label
                                   : std::string();
    switch (role) {
        case Qt::DisplayRole:
            return qs(table_.columns.labels[static_cast<std::size_t>(section)]);
        // The date and delete columns are given spoken names of their own, whatever their labels
        // hold; the others are read out as shown.
        case Qt::AccessibleTextRole:
            if (column.kind == Kind::Date) return QStringLiteral("Datum");
            if (column.kind == Kind::Delete) return QStringLiteral("Ta bort");
            return qs(table_.columns.labels[static_cast<std::size_t>(section)]);
        case Qt::ToolTipRole:
            // Repeats the account's label, so that it can be read in full where the column is too
            // narrow for it.
            if (column.kind == Kind::Asset || column.kind == Kind::Liability) {
                return qs(table_.columns.labels[static_cast<std::size_t>(section)]);
            }
            return {};
        case Qt::FontRole:
            if (isHiddenSum(column.kind)) {
                QFont font;
                font.setItalic(true);
                return font;
            }
            return {};
        case Qt::ForegroundRole:
            if (isHiddenSum(column.kind)) return mutedColour();
            return {};
        case HeaderGroupRole:
            return qs(group);
        // Neighbouring columns with the same number belong under one group heading; the number,
        // unlike the label, differs for each group.
        case HeaderGroupIdRole:
            return column.group;
        case HeaderGroupBackgroundRole:
            return groupLook(group).background;
        case HeaderGroupForegroundRole:
            return groupLook(group).text;
        default:
            return {};
    }
}

}  // namespace saldovyn
