/*
 * Lays a window-sized layer over the host and puts a small panel of category pills on it, next to
 * the button that opened it. The constructor does all the work: it builds the sections, places the
 * panel, shows it and focuses the first pill. A click on a pill only calls the matching callback
 * in Actions; closing is left to dismiss(), which the cross, Escape and a press on the layer all
 * reach. Key presses on a pill go through the event filter first, while Tab is handled by the
 * layer's own focus chain.
 */
#include "transactions/CategoryPickerPanel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/Console.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

constexpr int kMinWidth = 250;
constexpr int kGap = 4;

// Pills wrap onto rows of at most this many.
constexpr int kPillsPerRow = 3;

QLabel* sectionLabel(const QString& text, QWidget* parent) {
    auto* label = makeLabel(text, Role::SectionLabel, parent);
    label->setWordWrap(false);
    return label;
}

}  // namespace

// The focused widget is noted in the initializer list, before the first pill takes the focus at
// the end. It is held in a QPointer, so it turns null if that widget is destroyed while the picker
// is open.
CategoryPickerPanel::CategoryPickerPanel(QWidget* host, const QRect& button,
                                         const Transaction& transaction,
                                         const CategoryPicker& offer, Actions actions)
    : QWidget(host), returnFocus_(QApplication::focusWidget()), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("categoryPickerLayer"));
    // close() also schedules the deletion of this object, so a plain pointer to the picker must
    // not be used after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // The layer starts at the host's origin, so the two share coordinates and place() can use the
    // button's rectangle unconverted.
    setGeometry(host->rect());
    theme::applyStyle(this, theme::Sheet::Transactions);

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("categoryPicker"));
    panel_->setAccessibleName(QStringLiteral("Välj kategori"));
    theme::setRole(panel_, Role::PickerPanel);
    addDropShadow(panel_, 18, 4, 60);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(14, 10, 10, 14);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* title = makeLabel(QStringLiteral("Välj kategori"), Role::PanelTitle, panel_);
    title->setWordWrap(false);
    header->addWidget(title, 1);
    auto* close = makeButton(QStringLiteral("×"), Role::Cross, panel_);
    close->setObjectName(QStringLiteral("pickerClose"));
    close->setAccessibleName(QStringLiteral("Stäng"));
    close->setToolTip(QStringLiteral("Stäng"));
    connect(close, &QPushButton::clicked, this, &CategoryPickerPanel::dismiss);
    header->addWidget(close);
    column->addLayout(header);

    auto grid = [&](const QString& label) {
        column->addWidget(sectionLabel(label, panel_));
        auto* rows = new QGridLayout;
        rows->setHorizontalSpacing(6);
        rows->setVerticalSpacing(6);
        // The stretch goes to the column after the last pill column, which takes up the spare
        // width and keeps the pills together at the left.
        rows->setColumnStretch(kPillsPerRow, 1);
        column->addLayout(rows);
        return rows;
    };
    auto addRowPill = [&](QGridLayout* rows, int& count, const QString& text, Role role,
                          const QString& name) {
        QPushButton* pill = addPill(nullptr, text, role, name);
        // The count gives the cell: with three pills per row, the fifth pill has count 4 and lands
        // in row 1, column 1, both counted from zero.
        rows->addWidget(pill, count / kPillsPerRow, count % kPillsPerRow);
        ++count;
        return pill;
    };

    if (offer.suggestion) {
        QGridLayout* rows = grid(QStringLiteral("Förslag"));
        int count = 0;
        // The click comes after the constructor has returned, when the offer may be gone, so the
        // lambda keeps its own copy of the id.
        const std::string id = offer.suggestion->id;
        QPushButton* pill = addRowPill(rows, count, qs(offer.suggestion->name),
                                       Role::SuggestionPill, QStringLiteral("suggestionPill"));
        connect(pill, &QPushButton::clicked, this, [this, id] { actions_.assign(id); });
    }

    QGridLayout* rows = grid(qs(offer.sectionLabel));
    int count = 0;
    for (const Category& c : offer.categories) {
        const bool current = transaction.categoryId && *transaction.categoryId == c.id;
        QPushButton* pill =
            addRowPill(rows, count, qs(c.name), current ? Role::PillActive : Role::Pill,
                       QStringLiteral("pill:") + qs(c.id));
        const std::string id = c.id;
        connect(pill, &QPushButton::clicked, this, [this, id] { actions_.assign(id); });
    }

    QGridLayout* other = grid(QStringLiteral("Övrigt"));
    int otherCount = 0;
    QPushButton* transfer = addRowPill(other, otherCount, QStringLiteral("Intern överföring"),
                                       transaction.isTransfer ? Role::PillGrey : Role::Pill,
                                       QStringLiteral("transferPill"));
    transfer->setCheckable(true);
    transfer->setChecked(transaction.isTransfer);
    connect(transfer, &QPushButton::clicked, this, [this] { actions_.toggleTransfer(); });
    if (offer.showClear) {
        QPushButton* clear = addRowPill(other, otherCount, QStringLiteral("Rensa"), Role::Pill,
                                        QStringLiteral("clearPill"));
        connect(clear, &QPushButton::clicked, this, [this] { actions_.clear(); });
    }

    // Placing has to wait until the pills are in the layout, because the panel's size is computed
    // from them.
    place(button);
    show();
    raise();
    // The first pill is the suggestion if there is one, otherwise the first category, otherwise
    // the transfer pill.
    if (!pills_.isEmpty()) pills_.front()->setFocus(Qt::PopupFocusReason);
}

// Creates a pill and registers it for keyboard use. The order of calls is the order in which the
// arrow keys and Tab visit the pills. The grid sections pass a null layout because they choose the
// cell themselves.
QPushButton* CategoryPickerPanel::addPill(QLayout* layout, const QString& text, Role role,
                                          const QString& name) {
    auto* pill = makeButton(text, role, panel_);
    pill->setObjectName(name);
    pill->setAccessibleName(text);
    pill->installEventFilter(this);
    if (layout) layout->addWidget(pill);
    pills_ << pill;
    return pill;
}

void CategoryPickerPanel::place(const QRect& button) {
    panel_->setMinimumWidth(std::max(button.width(), kMinWidth));
    panel_->adjustSize();
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A button with top
    // 100 and height 32 has bottom 131, so the panel starts at 136.
    QRect geometry(QPoint(button.left(), button.bottom() + 1 + kGap), panel_->size());
    // Stay inside the window: move left at the right edge and above the
    // button when there is no room below it.
    if (geometry.right() > width() - 8) geometry.moveRight(width() - 8);
    if (geometry.left() < 0) geometry.moveLeft(0);
    // The panel goes above only if it fits there completely. With the button at top 300, a height
    // of 280 leaves 16 and it moves; a height of 320 would give -24, so it stays below.
    if (geometry.bottom() > height() - 8 && button.top() - kGap - geometry.height() >= 0) {
        geometry.moveBottom(button.top() - kGap);
    }
    panel_->setGeometry(geometry);
}

// The signal goes out first, and members are used after it, so a slot connected to closed() must
// not delete the picker directly. The focus is handed back before close() hides the layer.
void CategoryPickerPanel::dismiss() {
    emit closed();
    if (returnFocus_) returnFocus_->setFocus(Qt::OtherFocusReason);
    close();
}

void CategoryPickerPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    dismiss();
}

// Serves keys that the focused child did not handle, such as Escape on the close button; for a
// pill the event filter has already dealt with Escape.
void CategoryPickerPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CategoryPickerPanel::focusNextPrevChild(bool next) {
    // Tab stays inside the picker: its pills and its close button.
    QList<QWidget*> chain;
    for (QPushButton* pill : pills_) chain << pill;
    chain << panel_->findChild<QPushButton*>(QStringLiteral("pickerClose"));
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    const qsizetype n = chain.size();
    // Going back adds n - 1 instead of subtracting 1, so the index never turns negative: with 7
    // widgets, Shift+Tab on the first gives (0 + 6) % 7 = 6, the close button. If the focus is
    // outside the chain, the first pill gets it.
    chain[at < 0 ? 0 : (at + (next ? 1 : n - 1)) % n]->setFocus(next ? Qt::TabFocusReason
                                                                    : Qt::BacktabFocusReason);
    return true;
}

// The filter is installed only on pills, which is what makes the casts to QPushButton valid.
// Returning true consumes the key, so the pill does not see it as well.
bool CategoryPickerPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const qsizetype at = pills_.indexOf(static_cast<QPushButton*>(watched));
    int step = 0;
    switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: step = -1; break;
        case Qt::Key_Right:
        case Qt::Key_Down: step = 1; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            static_cast<QPushButton*>(watched)->click();
            return true;
        case Qt::Key_Escape:
            dismiss();
            return true;
        default: return QWidget::eventFilter(watched, event);
    }
    if (at < 0 || pills_.isEmpty()) return false;
    const qsizetype n = pills_.size();
    // Up and Down move by one pill, not by one row, and both ends wrap. Left on the first of 5
    // pills gives (0 - 1 + 5) % 5 = 4, the last one.
    pills_[(at + step + n) % n]->setFocus(Qt::TabFocusReason);
    return true;
}

}  // namespace saldovyn
