/*
 * Shows transactions as a table in which the category button and the delete cross are painted, not
 * real widgets. The model turns each transaction into finished strings when the list is set, and
 * the delegate reads them back through item roles and paints the cells. The view turns keys and
 * clicks on those cells into signals that carry a row number, and leaves the action to the
 * receiver. Painting, hit testing and the position reported for the button share one rectangle
 * function, so they agree. Setting new rows does not resize the view: fitHeight() runs on show and
 * has to be called again when the row count changes.
 */
#include "transactions/MonthTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "text/money.h"
#include "widgets/Console.h"
#include "widgets/Palette.h"
#include "widgets/Widgets.h"

namespace saldovyn {

using theme::Colour;

namespace {

// The size hint, the vertical header and fitHeight() all use this value; the table's height is
// right only as long as they agree.
constexpr int kRowHeight = 50;

// Gives the arrow for the sorted column and an empty string for the others.
QString sortArrow(SortState sort, SortColumn column) {
    if (sort.column != column) return {};
    return sort.direction == SortDirection::Asc ? QStringLiteral(" ↑") : QStringLiteral(" ↓");
}

// Takes the family from the monospace font but the size from the cell's font, so amounts match the
// text beside them.
QFont monoFont(const QFont& base) {
    QFont font = monospaceFont();
    font.setPointSizeF(base.pointSizeF());
    return font;
}

}  // namespace

MonthTableModel::MonthTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Replaces the whole list inside a model reset, so views drop their old indexes. The rows are
// shown in the order given: `sort` only decides which header gets an arrow, so the caller must
// pass rows already sorted that way. rows_ and shown_ are filled in step and must keep the same
// length and order, since data() reads both with one row number.
void MonthTableModel::setRows(std::vector<Transaction> rows, const std::vector<Account>& accounts,
                              const std::vector<Category>& categories,
                              const std::unordered_map<std::string, std::string>& suggestions,
                              SortState sort) {
    beginResetModel();
    rows_ = std::move(rows);
    sort_ = sort;
    // The keys are views into the ids in `accounts`, which is fine because the map does not
    // outlive this call. If an id occurs twice, emplace keeps the first name.
    std::unordered_map<std::string_view, QString> accountNames;
    for (const auto& a : accounts) accountNames.emplace(a.id, qs(a.name));
    shown_.clear();
    shown_.reserve(rows_.size());
    for (const auto& t : rows_) {
        const CategoryButton button = categoryButton(t, categories, suggestions);
        auto account = accountNames.find(t.accountId);
        shown_.push_back(Row{qs(t.date), qs(t.description),
                             account == accountNames.end() ? QString() : account->second,
                             qs(formatMoney(t.amount)), qs(button.text), button.kind});
    }
    endResetModel();
}

int MonthTableModel::rowCount(const QModelIndex& parent) const {
    // Table items have no children, so a valid parent must report zero rows; columnCount() follows
    // the same rule.
    return parent.isValid() ? 0 : int(rows_.size());
}

int MonthTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

// Answers from the prepared strings where it can and goes back to the transaction only for
// colours. A role without a value for the cell falls through to an empty QVariant, and the
// delegate then uses its default colour.
QVariant MonthTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= rows_.size()) return {};
    const Transaction& t = rows_[size_t(index.row())];
    const Row& r = shown_[size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case DateColumn:
                    return r.date;
                case DescriptionColumn:
                    return r.description;
                case AmountColumn:
                    return r.amount;
                case CategoryColumn:
                    return r.button;
                case DeleteColumn:
                    return QStringLiteral("×");
            }
            break;
        case Qt::AccessibleTextRole:
            switch (index.column()) {
                case DescriptionColumn:
                    // The account is drawn as part of this cell but is not in its display text, so
                    // it is added here for screen readers.
                    return r.account.isEmpty() ? r.description
                                               : r.description + QStringLiteral(", ") + r.account;
                case CategoryColumn:
                    return QStringLiteral("Kategori: ") +
                           (r.button.isEmpty() ? QStringLiteral("okänd") : r.button);
                case DeleteColumn:
                    return QStringLiteral("Ta bort");
                default:
                    return data(index, Qt::DisplayRole);
            }
        case Qt::AccessibleDescriptionRole:
            if (index.column() == CategoryColumn) {
                return QStringLiteral("Enter eller mellanslag öppnar kategoriväljaren");
            }
            if (index.column() == DeleteColumn) {
                return QStringLiteral("Enter eller mellanslag tar bort transaktionen");
            }
            break;
        case Qt::ToolTipRole:
            if (index.column() == DeleteColumn) return QStringLiteral("Ta bort");
            break;
        case Qt::TextAlignmentRole:
            if (index.column() == AmountColumn) return int(Qt::AlignRight | Qt::AlignVCenter);
            if (index.column() == DeleteColumn) return int(Qt::AlignCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // The transfer test comes first, so a transfer without a category is grey and does not
            // get the pending tint.
            if (t.isTransfer) return theme::colour(Colour::Grey150);
            if (!t.categoryId) return theme::colour(Colour::PendingTint);
            break;
        case Qt::ForegroundRole:
            // Transfers are muted in the other columns, the amount included, but the cross keeps
            // its own colour because the row can still be deleted.
            if (t.isTransfer && index.column() != DeleteColumn) return theme::colour(Colour::Muted);
            if (index.column() == AmountColumn) {
                // Zero counts as positive here and gets the same colour as income.
                return t.amount >= 0 ? theme::colour(Colour::AssetText)
                                     : theme::colour(Colour::DangerText);
            }
            if (index.column() == DeleteColumn) return theme::colour(Colour::DangerText);
            break;
        case kAccountRole:
            return r.account;
        case kButtonKindRole:
            // Passed as an int so that it fits in a QVariant; the delegate casts it back to
            // CategoryButtonKind.
            return int(r.kind);
        default:
            break;
    }
    return {};
}

QVariant MonthTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
            case DateColumn:
                return QStringLiteral("Datum") + sortArrow(sort_, SortColumn::Date);
            case DescriptionColumn:
                return QStringLiteral("Beskrivning") + sortArrow(sort_, SortColumn::Description);
            case AmountColumn:
                return QStringLiteral("Belopp") + sortArrow(sort_, SortColumn::Amount);
            case CategoryColumn:
                return QStringLiteral("Kategori");
            default:
                return QString();
        }
    }
    if (role == Qt::AccessibleTextRole && section == DeleteColumn) return QStringLiteral("Ta bort");
    if (role == Qt::TextAlignmentRole) {
        return int((section == AmountColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

// Leaves a margin of 8 on the left, 10 on the right and 9 above and below, so a cell of 200 by 50
// holds a button of 182 by 32. paint(), the click test and categoryButtonRect() all depend on it;
// change the margins only here.
QRect MonthTableDelegate::buttonRect(const QRect& cell) { return cell.adjusted(8, 9, -10, -9); }

QSize MonthTableDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
}

// Paints the whole cell without calling the base class, so background, text and focus mark must
// all be drawn here. The painter is shared between cells, hence the save() and restore() around
// the changes to pen, font and render hints.
void MonthTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->save();
    const QVariant background = index.data(Qt::BackgroundRole);
    painter->fillRect(option.rect, background.isValid() ? background.value<QColor>()
                                                        : theme::colour(Colour::Surface));
    const QColor foreground = index.data(Qt::ForegroundRole).isValid()
                                  ? index.data(Qt::ForegroundRole).value<QColor>()
                                  : theme::colour(Colour::Ink);
    const QRect text = option.rect.adjusted(10, 0, -10, 0);
    const QString display = index.data(Qt::DisplayRole).toString();
    QFont font = option.font;

    switch (index.column()) {
        case MonthTableModel::DescriptionColumn: {
            const QString account = index.data(MonthTableModel::kAccountRole).toString();
            painter->setPen(foreground);
            const QFontMetrics fm(font);
            if (account.isEmpty()) {
                painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                                  fm.elidedText(display, Qt::ElideRight, text.width()));
                break;
            }
            // The two lines get separate, slightly overlapping bands, and each text is centred in
            // its own. In a row of height 50 starting at y 0, the description has y 7 to 27 and
            // the account y 25 to 43.
            const QRect top(text.left(), text.top() + 7, text.width(), text.height() / 2 - 4);
            painter->drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                              fm.elidedText(display, Qt::ElideRight, text.width()));
            QFont small = font;
            small.setPointSizeF(font.pointSizeF() * 0.85);
            painter->setFont(small);
            painter->setPen(theme::colour(Colour::Muted));
            const QRect bottom(text.left(), text.center().y() + 1, text.width(),
                               text.height() / 2 - 6);
            painter->drawText(
                bottom, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(small).elidedText(account, Qt::ElideRight, text.width()));
            break;
        }
        case MonthTableModel::AmountColumn:
            painter->setFont(monoFont(font));
            painter->setPen(foreground);
            painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, display);
            break;
        case MonthTableModel::CategoryColumn: {
            const auto kind =
                CategoryButtonKind(index.data(MonthTableModel::kButtonKindRole).toInt());
            // These defaults are the look of a row with no category; that case below only adds
            // italics, and the others override what differs.
            QColor border = theme::colour(Colour::ControlBorder);
            QColor fill = theme::colour(Colour::Grey100);
            QColor ink = theme::colour(Colour::Muted);
            Qt::PenStyle style = Qt::SolidLine;
            switch (kind) {
                case CategoryButtonKind::Transfer:
                    fill = theme::colour(Colour::Grey200);
                    ink = theme::colour(Colour::Muted);
                    break;
                case CategoryButtonKind::Category:
                    border = theme::colour(Colour::Asset);
                    fill = theme::colour(Colour::AssetPillTint);
                    ink = theme::colour(Colour::AssetInk);
                    break;
                case CategoryButtonKind::Suggestion:
                    border = theme::colour(Colour::Primary);
                    fill = theme::colour(Colour::PrimaryTint);
                    ink = theme::colour(Colour::PrimaryInk);
                    style = Qt::DashLine;
                    break;
                case CategoryButtonKind::None:
                    font.setItalic(true);
                    break;
            }
            const QRect button = buttonRect(option.rect);
            painter->setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            // The half-pixel inset puts the centre of a one-pixel line in the middle of a pixel,
            // which keeps the antialiased border sharp.
            path.addRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter->fillPath(path, fill);
            const bool focused = option.state & QStyle::State_HasFocus;
            // Focus on this cell shows as a darker border of width 2 on the button itself, which
            // is why the general focus frame below leaves the column out. The dashes of a
            // suggestion are kept.
            painter->setPen(QPen(focused ? theme::colour(Colour::PrimaryDark) : border,
                                 focused ? 2 : 1, style));
            painter->drawPath(path);
            painter->setFont(font);
            painter->setPen(ink);
            painter->drawText(
                button.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(font).elidedText(display, Qt::ElideRight, button.width() - 20));
            break;
        }
        case MonthTableModel::DeleteColumn:
            font.setPointSizeF(font.pointSizeF() * 1.3);
            font.setBold(true);
            painter->setFont(font);
            painter->setPen(foreground);
            painter->drawText(option.rect, Qt::AlignCenter, display);
            break;
        default:
            painter->setPen(foreground);
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, display);
            break;
    }
    if ((option.state & QStyle::State_HasFocus) &&
        index.column() != MonthTableModel::CategoryColumn) {
        painter->setPen(QPen(theme::colour(Colour::Focus), 2));
        painter->setBrush(Qt::NoBrush);
        // Drawn after the content and inset by 1, so that the pen of width 2 stays inside the cell
        // and does not spill into its neighbours.
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

MonthTableView::MonthTableView(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("monthTable"));
    setAccessibleName(QStringLiteral("Transaktioner"));
    model_ = new MonthTableModel(this);
    setModel(model_);
    setItemDelegate(new MonthTableDelegate(this));
    // Without selection there is still a current cell, which the arrow keys move and
    // keyPressEvent() acts on.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    // Tab leaves the table instead of stepping through its cells; inside it the arrow keys are
    // used.
    setTabKeyNavigation(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    // Must follow the call for all sections, which would otherwise set this column back to Fixed.
    // Both this and the widths below need the model to be set already, since the header has no
    // sections before that.
    header->setSectionResizeMode(MonthTableModel::DescriptionColumn, QHeaderView::Stretch);
    header->resizeSection(MonthTableModel::DateColumn, 110);
    header->resizeSection(MonthTableModel::AmountColumn, 140);
    header->resizeSection(MonthTableModel::CategoryColumn, 200);
    header->resizeSection(MonthTableModel::DeleteColumn, 48);
    header->setCursor(Qt::PointingHandCursor);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// visualRect() gives viewport coordinates, so the mapping starts from the viewport, not from the
// table. `to` must be an ancestor of the viewport, as mapTo() requires.
QRect MonthTableView::categoryButtonRect(int row, QWidget* to) const {
    const QRect cell = visualRect(model_->index(row, MonthTableModel::CategoryColumn));
    const QRect button = MonthTableDelegate::buttonRect(cell);
    return QRect(viewport()->mapTo(to, button.topLeft()), button.size());
}

void MonthTableView::fitHeight() {
    // The header's height depends on the style sheet, which applies on polish.
    ensurePolished();
    horizontalHeader()->ensurePolished();
    const int header =
        std::max(horizontalHeader()->sizeHint().height(), horizontalHeader()->height());
    // With a header of 36, 20 rows and a frame of 1, this gives 36 + 1000 + 2 + 2 = 1040. The
    // vertical scroll bar is switched off, so rows beyond a height that is too small would have no
    // bar to reach them.
    setFixedHeight(header + model_->rowCount() * kRowHeight + 2 * frameWidth() + 2);
}

void MonthTableView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    fitHeight();
}

// Enter and Space act only in the category and delete columns, while the Delete key works from
// whichever column is current. A handled key returns before the base class sees it; without a
// current cell everything goes to the base class.
void MonthTableView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    const int key = event->key();
    if (current.isValid()) {
        const bool activate = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        if (activate && current.column() == MonthTableModel::CategoryColumn) {
            emit categoryRequested(current.row());
            return;
        }
        if ((activate && current.column() == MonthTableModel::DeleteColumn) ||
            key == Qt::Key_Delete) {
            emit deleteRequested(current.row());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void MonthTableView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // The base class finishes with the event before a signal goes out, so a slot may open the
    // picker or change the rows without disturbing its handling.
    QTableView::mouseReleaseEvent(event);
    if (!index.isValid() || event->button() != Qt::LeftButton) return;
    if (index.column() == MonthTableModel::CategoryColumn &&
        MonthTableDelegate::buttonRect(visualRect(index)).contains(at)) {
        emit categoryRequested(index.row());
    } else if (index.column() == MonthTableModel::DeleteColumn) {
        emit deleteRequested(index.row());
    }
}

}  // namespace saldovyn
