#include "transactions/TransactionsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "crypto/uuid.h"
#include "transactions/CategoryPickerPanel.h"
#include "transactions/MonthTable.h"
#include "transactions/StatementImportDialog.h"
#include "transactions/TransactionSummaryView.h"
#include "transactions/category_lookup.h"
#include "transactions/category_picker.h"
#include "transactions/category_suggestions.h"
#include "transactions/month_text.h"
#include "transactions/transaction_wording.h"
#include "widgets/Console.h"
#include "widgets/OverlayDialog.h"
#include "widgets/TabList.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

QHBoxLayout* row(QWidget* parent = nullptr, int spacing = 8) {
    auto* layout = parent ? new QHBoxLayout(parent) : new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

void setPillActive(QPushButton* pill, bool active) {
    theme::setRole(pill, active ? Role::PillActive : Role::Pill);
    pill->setChecked(active);
}

QPushButton* pill(const QString& text, const QString& name) {
    auto* button = makeButton(text, Role::Pill);
    button->setObjectName(name);
    button->setCheckable(true);
    return button;
}

}  // namespace

TransactionsView::TransactionsView(const ViewContext& ctx, QWidget* parent,
                                   std::optional<std::chrono::year_month_day> today)
    : LoadingView(parent), ctx_(ctx), month_(currentMonth(today.value_or(localToday()))) {
    theme::applyStyle(this, theme::Sheet::Transactions);
}

TransactionsView::~TransactionsView() {
    // The picker lives on the window, not in the view.
    if (picker_) picker_->deleteLater();
}

void TransactionsView::load() {
    reload();
    render();
    // A file the application was asked to open goes straight to the import.
    if (auto path = ctx_.takeStatementFile()) {
        openImportDialog();
        import_->openFile(*path);
    }
}

void TransactionsView::reload() {
    std::string failure;
    data_ = loadTransactionData(ctx_.store(), &failure);
    if (!failure.empty()) logFailure("Failed to load transaction data:", failure);
    if (selected_.empty()) {
        for (const Account& a : data_.accounts) selected_.insert(a.id);
    }
    suggestions_ = suggestCategories(data_.transactions);
    summaryStale_ = true;
    if (table_) refresh();
    if (import_) import_->setAccounts(data_.accounts);
}

QWidget* TransactionsView::buildContent() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    QHBoxLayout* header = row();
    header->addWidget(makeHeading(QStringLiteral("Transaktioner")));
    header->addStretch();
    auto* categories = makeButton(QStringLiteral("Kategorier"), Role::Outline);
    categories->setObjectName(QStringLiteral("categoriesButton"));
    categories->setCheckable(true);
    auto* add = makeButton(QStringLiteral("Lägg till"), Role::Outline);
    add->setObjectName(QStringLiteral("addTransactionButton"));
    auto* import = makeButton(QStringLiteral("Importera"), Role::Primary);
    import->setObjectName(QStringLiteral("importOpenButton"));
    for (QPushButton* b : {categories, add, import}) header->addWidget(b);
    column->addLayout(header);

    QHBoxLayout* months = row(nullptr, 12);
    auto* previous = makeButton(QStringLiteral("←"), Role::Small);
    previous->setObjectName(QStringLiteral("previousMonth"));
    previous->setAccessibleName(QStringLiteral("Föregående månad"));
    monthLabel_ = makeLabel(QString(), Role::MonthTitle);
    monthLabel_->setObjectName(QStringLiteral("monthLabel"));
    monthLabel_->setWordWrap(false);
    monthLabel_->setAlignment(Qt::AlignCenter);
    monthLabel_->setMinimumWidth(170);
    auto* next = makeButton(QStringLiteral("→"), Role::Small);
    next->setObjectName(QStringLiteral("nextMonth"));
    next->setAccessibleName(QStringLiteral("Nästa månad"));
    months->addWidget(previous);
    months->addWidget(monthLabel_);
    months->addWidget(next);
    months->addStretch();
    column->addLayout(months);

    QHBoxLayout* tabs = row();
    tabTransactions_ = pill(QStringLiteral("Transaktioner"), QStringLiteral("tabTransactions"));
    tabSummary_ = pill(QStringLiteral("Sammanfattning"), QStringLiteral("tabSummary"));
    tabs->addWidget(makeTabList(QStringLiteral("Visning"), {tabTransactions_, tabSummary_}));
    tabs->addStretch();
    column->addLayout(tabs);

    transactionsPage_ = new QWidget;
    auto* list = new QVBoxLayout(transactionsPage_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);

    filterRow_ = new QWidget;
    filterRow_->setObjectName(QStringLiteral("accountFilter"));
    filterPills_ = row(filterRow_);
    list->addWidget(filterRow_);

    onlyUncategorisedBox_ = new QCheckBox(QStringLiteral("Visa endast okategoriserade"));
    onlyUncategorisedBox_->setObjectName(QStringLiteral("onlyUncategorised"));
    theme::setRole(onlyUncategorisedBox_, Role::Switch);
    list->addWidget(onlyUncategorisedBox_);

    manager_ = new Panel(QStringLiteral("Kategorier"));
    manager_->setObjectName(QStringLiteral("categoryManager"));
    managerLayout_ = new QVBoxLayout;
    static_cast<Panel*>(manager_)->body()->addLayout(managerLayout_);
    manager_->hide();
    list->addWidget(manager_);

    emptyMonth_ = new QWidget;
    auto* emptyLines = new QVBoxLayout(emptyMonth_);
    emptyLines->setContentsMargins(0, 40, 0, 40);
    emptyMonthText_ = makeLabel(QString(), Role::EmptyLine);
    emptyMonthText_->setObjectName(QStringLiteral("noTransactions"));
    emptyMonthText_->setAlignment(Qt::AlignCenter);
    auto* hint = makeLabel(QStringLiteral("Klicka på \"Importera\" för att importera transaktioner "
                                          "från din bank."),
                           Role::EmptyLine);
    hint->setObjectName(QStringLiteral("importHint"));
    hint->setAlignment(Qt::AlignCenter);
    emptyLines->addWidget(emptyMonthText_);
    emptyLines->addWidget(hint);
    list->addWidget(emptyMonth_);

    table_ = new MonthTableView;
    list->addWidget(table_);
    list->addStretch();
    column->addWidget(transactionsPage_);

    summaryPage_ = new TransactionSummaryView;
    summaryPage_->hide();
    column->addWidget(summaryPage_);
    column->addStretch();

    connect(categories, &QPushButton::clicked, this, [this, categories] {
        managerOpen_ = !managerOpen_;
        categories->setChecked(managerOpen_);
        if (managerOpen_) managerShows_.clear();
        rebuildManager();
    });
    connect(add, &QPushButton::clicked, this, &TransactionsView::openAddDialog);
    connect(import, &QPushButton::clicked, this, &TransactionsView::openImportDialog);
    connect(previous, &QPushButton::clicked, this, [this] { moveMonth(-1); });
    connect(next, &QPushButton::clicked, this, [this] { moveMonth(1); });
    connect(tabTransactions_, &QPushButton::clicked, this, [this] { showTab(false); });
    connect(tabSummary_, &QPushButton::clicked, this, [this] { showTab(true); });
    connect(onlyUncategorisedBox_, &QCheckBox::toggled, this, [this](bool on) {
        onlyUncategorised_ = on;
        summaryStale_ = true;
        refresh();
    });
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TransactionsView::sortBy);
    connect(table_, &MonthTableView::categoryRequested, this, &TransactionsView::openPicker);
    connect(table_, &MonthTableView::deleteRequested, this, &TransactionsView::confirmDelete);

    showTab(false);
    refresh();
    return page;
}

void TransactionsView::refresh() {
    monthLabel_->setText(qs(formatMonthTitle(month_)));
    updateAccountFilter();
    if (managerOpen_) rebuildManager();

    monthList_ = buildMonthList(data_.transactions,
                                MonthListFilter{month_, selected_, onlyUncategorised_, sort_});
    // Keep the keyboard on the same transaction and column across the reload.
    const QModelIndex current = table_->currentIndex();
    const std::string currentId =
        current.isValid() ? table_->monthModel()->transaction(current.row()).id : std::string();
    table_->monthModel()->setRows(monthList_, data_.accounts, data_.categories, suggestions_,
                                  sort_);
    table_->fitHeight();
    if (!currentId.empty()) {
        for (size_t i = 0; i < monthList_.size(); ++i) {
            if (monthList_[i].id == currentId) {
                table_->setCurrentIndex(table_->monthModel()->index(int(i), current.column()));
                break;
            }
        }
    }
    emptyMonthText_->setText(qs(noTransactionsText(month_)));
    emptyMonth_->setVisible(monthList_.empty());
    table_->setVisible(!monthList_.empty());
    summaryStale_ = true;
    if (summaryTab_) updateSummary();
}

void TransactionsView::updateSummary() {
    if (!summaryStale_) return;
    summaryPage_->showMonth(monthList_, data_.transactions, data_.categories, month_);
    summaryStale_ = false;
}

void TransactionsView::showTab(bool summary) {
    summaryTab_ = summary;
    setPillActive(tabTransactions_, !summary);
    setPillActive(tabSummary_, summary);
    transactionsPage_->setVisible(!summary);
    summaryPage_->setVisible(summary);
    if (summary) updateSummary();
}

void TransactionsView::updateAccountFilter() {
    const bool show = data_.accounts.size() > 1;
    filterRow_->setVisible(show);
    if (!show) return;
    bool same = accountPills_.size() == data_.accounts.size();
    for (const Account& a : data_.accounts) same = same && accountPills_.contains(a.id);
    if (!same) {
        while (QLayoutItem* item = filterPills_->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        accountPills_.clear();
        auto* label = makeLabel(QStringLiteral("Konton:"), Role::Muted);
        label->setWordWrap(false);
        filterPills_->addWidget(label);
        for (const Account& a : data_.accounts) {
            QPushButton* button = pill(qs(a.name), QStringLiteral("accountPill:") + qs(a.id));
            const std::string id = a.id;
            connect(button, &QPushButton::clicked, this, [this, id] {
                if (!selected_.erase(id)) selected_.insert(id);
                refresh();
            });
            filterPills_->addWidget(button);
            accountPills_.emplace(a.id, button);
        }
        allAccounts_ = makeButton(QStringLiteral("Alla"), Role::Small);
        allAccounts_->setObjectName(QStringLiteral("allAccounts"));
        noAccounts_ = makeButton(QStringLiteral("Inga"), Role::Small);
        noAccounts_->setObjectName(QStringLiteral("noAccounts"));
        connect(allAccounts_, &QPushButton::clicked, this, [this] {
            for (const Account& a : data_.accounts) selected_.insert(a.id);
            refresh();
        });
        connect(noAccounts_, &QPushButton::clicked, this, [this] {
            selected_.clear();
            refresh();
        });
        filterPills_->addSpacing(8);
        filterPills_->addWidget(allAccounts_);
        filterPills_->addWidget(noAccounts_);
        filterPills_->addStretch();
    }
    for (auto& [id, button] : accountPills_) setPillActive(button, selected_.contains(id));
    allAccounts_->setEnabled(selected_.size() != data_.accounts.size());
    noAccounts_->setEnabled(!selected_.empty());
}

void TransactionsView::rebuildManager() {
    manager_->setVisible(managerOpen_);
    if (!managerOpen_ || managerShows_ == data_.categories) return;
    managerShows_ = data_.categories;
    QString typed;
    if (auto* field = manager_->findChild<QLineEdit*>(QStringLiteral("newCategoryName"))) {
        typed = field->text();
    }
    while (QLayoutItem* item = managerLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }

    auto* sections = new QWidget;
    QHBoxLayout* sideBySide = row(sections, 24);
    for (const auto& [label, type] : {std::pair{QStringLiteral("Inkomstkategorier"), kIncome},
                                      std::pair{QStringLiteral("Utgiftskategorier"), kExpense}}) {
        auto* section = new QVBoxLayout;
        section->setSpacing(4);
        section->addWidget(makeLabel(label, Role::SectionLabel));
        for (const Category& c : data_.categories) {
            if (c.type != type) continue;
            QHBoxLayout* line = row(nullptr, 4);
            auto* name = makeLabel(qs(c.name), Role::Body);
            line->addWidget(name, 1);
            auto* remove = makeButton(QStringLiteral("×"), Role::Cross);
            remove->setObjectName(QStringLiteral("deleteCategory:") + qs(c.id));
            remove->setToolTip(QStringLiteral("Ta bort"));
            remove->setAccessibleName(QStringLiteral("Ta bort ") + qs(c.name));
            const Category copy = c;
            connect(remove, &QPushButton::clicked, this, [this, copy] { removeCategory(copy); });
            line->addWidget(remove);
            section->addLayout(line);
        }
        section->addStretch();
        sideBySide->addLayout(section, 1);
    }
    managerLayout_->addWidget(sections);

    auto* form = new QWidget;
    QHBoxLayout* formRow = row(form);
    auto* field = makeField(QStringLiteral("Ny kategori..."), false);
    field->setObjectName(QStringLiteral("newCategoryName"));
    field->setAccessibleName(QStringLiteral("Ny kategori"));
    field->setText(typed);
    auto* type = new QComboBox;
    type->setObjectName(QStringLiteral("newCategoryType"));
    type->setAccessibleName(QStringLiteral("Kategorityp"));
    theme::setRole(type, Role::Field);
    type->addItem(QStringLiteral("Inkomst"), QStringLiteral("income"));
    type->addItem(QStringLiteral("Utgift"), QStringLiteral("expense"));
    type->setCurrentIndex(newCategoryType_ == kIncome ? 0 : 1);
    auto* add = makeButton(QStringLiteral("Lägg till"), Role::Primary);
    add->setObjectName(QStringLiteral("addCategoryButton"));
    add->setEnabled(!typed.trimmed().isEmpty());
    formRow->addWidget(field, 1);
    formRow->addWidget(type);
    formRow->addWidget(add);
    managerLayout_->addWidget(form);

    connect(field, &QLineEdit::textChanged, add,
            [add](const QString& text) { add->setEnabled(!text.trimmed().isEmpty()); });
    connect(field, &QLineEdit::returnPressed, this, &TransactionsView::addCategory);
    connect(add, &QPushButton::clicked, this, &TransactionsView::addCategory);
    connect(type, &QComboBox::currentIndexChanged, this,
            [this, type] { newCategoryType_ = ss(type->currentData().toString()); });
}

void TransactionsView::moveMonth(int delta) {
    month_ = addMonths(month_, delta);
    closePicker();
    refresh();
}

void TransactionsView::sortBy(int column) {
    static constexpr SortColumn kColumns[] = {SortColumn::Date, SortColumn::Description,
                                              SortColumn::Amount};
    if (column < 0 || column > 2) return;
    sort_ = toggleSort(sort_, kColumns[column]);
    refresh();
}

void TransactionsView::openPicker(int row) {
    if (row < 0 || size_t(row) >= monthList_.size()) return;
    const Transaction t = monthList_[size_t(row)];
    const bool same = picker_ && pickerFor_ == t.id;
    closePicker();
    if (same) return;
    QWidget* host = window();
    const QRect button = table_->categoryButtonRect(row, host);
    CategoryPickerPanel::Actions actions;
    actions.assign = [this, t](std::optional<std::string> id) { assign(t, std::move(id)); };
    actions.toggleTransfer = [this, t] { saveChange(withTransferToggled(t)); };
    actions.clear = [this, t] { saveChange(cleared(t)); };
    picker_ = new CategoryPickerPanel(
        host, button, t, categoryPicker(t, data_.categories, suggestions_), std::move(actions));
    pickerFor_ = t.id;
    connect(picker_, &CategoryPickerPanel::closed, this, [this] { pickerFor_.clear(); });
}

void TransactionsView::closePicker() {
    if (picker_) picker_->dismiss();
    pickerFor_.clear();
}

void TransactionsView::assign(const Transaction& t, std::optional<std::string> categoryId) {
    saveChange(withCategory(t, std::move(categoryId)));
}

void TransactionsView::saveChange(const Transaction& changed) {
    const Status status = updateTransaction(ctx_.store(), changed);
    closePicker();
    if (!status) {
        logFailure("Failed to update transaction:", status.error());
        ctx_.dialogs.notify(this, QStringLiteral("Kunde inte uppdatera transaktionen"));
    }
    reload();
}

void TransactionsView::confirmDelete(int row) {
    if (row < 0 || size_t(row) >= monthList_.size()) return;
    const Transaction t = monthList_[size_t(row)];
    auto* dialog = new OverlayDialog(this, QStringLiteral("Ta bort transaktion?"));
    dialog->setObjectName(QStringLiteral("deleteTransactionDialog"));
    auto* question = makeLabel(qs(deleteTransactionQuestion(t)), Role::Body);
    question->setObjectName(QStringLiteral("deleteQuestion"));
    dialog->body()->addWidget(question);
    dialog->addCancelButton();
    QPushButton* remove = dialog->addButton(QStringLiteral("Ta bort"), Role::Danger);
    remove->setObjectName(QStringLiteral("confirmDeleteButton"));
    connect(remove, &QPushButton::clicked, this, [this, dialog, id = t.id] {
        if (Status s = deleteTransaction(ctx_.store(), id); !s) {
            logFailure("Failed to delete transaction:", s.error());
            return;
        }
        dialog->closeDialog();
        reload();
        table_->setFocus();
    });
    dialog->open(remove);
}

void TransactionsView::addCategory() {
    auto* field = manager_->findChild<QLineEdit*>(QStringLiteral("newCategoryName"));
    if (!field) return;
    const QString name = field->text().trimmed();
    if (name.isEmpty()) return;
    const Category c{new_uuid(), ss(name), newCategoryType_};
    if (Status s = saveCategory(ctx_.store(), c); !s) {
        logFailure("Failed to add category:", s.error());
        return;
    }
    field->clear();
    reload();
    if (auto* again = manager_->findChild<QLineEdit*>(QStringLiteral("newCategoryName"))) {
        again->setFocus();
    }
}

void TransactionsView::removeCategory(const Category& c) {
    const size_t uses = countCategoryUse(data_.transactions, c.id);
    if (uses > 0 && !ctx_.dialogs.askOkCancel(this, qs(deleteCategoryQuestion(c, uses)))) return;
    if (Status s = deleteCategory(ctx_.store(), c.id); !s) {
        logFailure("Failed to delete category:", s.error());
        ctx_.dialogs.notify(this, QStringLiteral("Kunde inte ta bort kategori"));
        return;
    }
    reload();
}

void TransactionsView::openAddDialog() {
    if (newTransaction_.accountId.empty() && !data_.accounts.empty()) {
        newTransaction_.accountId = data_.accounts.front().id;
    }
    auto* dialog = new AddTransactionDialog(
        this, newTransaction_, data_.accounts, data_.categories, ctx_.dialogs,
        [this](const Transaction& t) { return saveTransaction(ctx_.store(), t); });
    connect(dialog, &AddTransactionDialog::saved, this, &TransactionsView::reload);
    dialog->open();
}

void TransactionsView::openImportDialog() {
    auto* dialog = new StatementImportDialog(this, ctx_.store(), ctx_.dialogs, data_.accounts,
                                             [this] { reload(); });
    import_ = dialog;
    connect(dialog, &StatementImportDialog::importComplete, this, &TransactionsView::reload);
    dialog->open(dialog->initialFocus());
}

}  // namespace saldovyn
