#include "transactions/TransactionsView.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/FinanceStore.h"
#include "client/Undo.h"
#include "crypto/uuid.h"
#include "networth/RecordUpdatePanel.h"
#include "text/calendar.h"
#include "transactions/AcceptProposalsButton.h"
#include "transactions/AccountFilterBar.h"
#include "transactions/CategoryManager.h"
#include "transactions/CategoryPickerPanel.h"
#include "transactions/MonthTable.h"
#include "transactions/StatementImportDialog.h"
#include "transactions/TransactionSummaryView.h"
#include "transactions/batch_changes.h"
#include "transactions/category_lookup.h"
#include "transactions/category_picker.h"
#include "transactions/category_suggestions.h"
#include "transactions/months.h"
#include "transactions/transaction_wording.h"
#include "widgets/Console.h"
#include "widgets/GoneElsewhere.h"
#include "widgets/OverlayDialog.h"
#include "widgets/TabList.h"
#include "widgets/Theme.h"
#include "widgets/UndoBar.h"
#include "widgets/Widgets.h"

namespace saldovyn {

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
    suggestions_ = suggestCategories(data_.transactions);
    summaryStale_ = true;
    if (accountFilter_) accountFilter_->setAccounts(data_.accounts);
    if (categoryManager_) categoryManager_->setCategories(data_.categories);
    if (table_) refresh();
    if (import_) import_->setAccounts(data_.accounts);
    if (undoBar_) undoBar_->refresh();
}

QWidget* TransactionsView::buildContent() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    undoBar_ = new UndoBar(ctx_, {BatchKind::StatementImport, BatchKind::AcceptProposals});
    connect(undoBar_, &UndoBar::undone, this, &TransactionsView::reload);
    column->addWidget(undoBar_);

    QHBoxLayout* header = makeRow();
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

    QHBoxLayout* months = makeRow(nullptr, 12);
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

    QHBoxLayout* tabs = makeRow();
    tabTransactions_ = makePill(QStringLiteral("Transaktioner"), QStringLiteral("tabTransactions"));
    tabSummary_ = makePill(QStringLiteral("Sammanfattning"), QStringLiteral("tabSummary"));
    tabs->addWidget(makeTabList(QStringLiteral("Visning"), {tabTransactions_, tabSummary_}));
    tabs->addStretch();
    column->addLayout(tabs);

    transactionsPage_ = new QWidget;
    auto* list = new QVBoxLayout(transactionsPage_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);

    accountFilter_ = new AccountFilterBar;
    accountFilter_->setAccounts(data_.accounts);
    list->addWidget(accountFilter_);

    onlyUncategorisedBox_ = new QCheckBox(QStringLiteral("Visa endast okategoriserade"));
    onlyUncategorisedBox_->setObjectName(QStringLiteral("onlyUncategorised"));
    theme::setRole(onlyUncategorisedBox_, Role::Switch);
    acceptProposals_ = new AcceptProposalsButton(ctx_);
    connect(acceptProposals_, &AcceptProposalsButton::accepted, this, &TransactionsView::reload);
    QHBoxLayout* uncategorised = makeRow(nullptr, 16);
    uncategorised->addWidget(onlyUncategorisedBox_);
    uncategorised->addWidget(acceptProposals_);
    uncategorised->addStretch();
    list->addLayout(uncategorised);

    categoryManager_ = new CategoryManager;
    categoryManager_->setCategories(data_.categories);
    list->addWidget(categoryManager_);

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
    // The summary's charts and chips carry the colours they were built with.
    theme::onSchemeChange(summaryPage_, [this] {
        summaryStale_ = true;
        if (summaryTab_) updateSummary();
    });
    summaryPage_->hide();
    column->addWidget(summaryPage_);
    column->addStretch();

    connect(categories, &QPushButton::clicked, this, [this, categories] {
        categoryManager_->setOpen(!categoryManager_->isOpen());
        categories->setChecked(categoryManager_->isOpen());
    });
    connect(categoryManager_, &CategoryManager::addRequested, this, &TransactionsView::addCategory);
    connect(categoryManager_, &CategoryManager::removeRequested, this,
            &TransactionsView::removeCategory);
    connect(accountFilter_, &AccountFilterBar::selectionChanged, this, &TransactionsView::refresh);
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
    monthList_ = buildMonthList(
        data_.transactions,
        MonthListFilter{month_, accountFilter_->selection(), onlyUncategorised_, sort_});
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
    acceptProposals_->setProposals(proposalsToAccept(monthList_, data_.categories, suggestions_));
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
    actions.toggleTransfer = [this, t] { saveChange(t, withTransferToggled(t)); };
    actions.clear = [this, t] { saveChange(t, cleared(t)); };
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
    saveChange(t, withCategory(t, std::move(categoryId)));
}

void TransactionsView::saveChange(const Transaction& shown, const Transaction& changed) {
    // Only what the user changed, on the transaction as it is stored now.
    const Status status = changeTransaction(ctx_.store(), shown, changed);
    closePicker();
    if (!status && !reportGone(this, ctx_.dialogs, status, Gone::Transaction,
                               "Failed to update transaction:")) {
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

void TransactionsView::addCategory(const QString& name, const QString& type) {
    const Category c{new_uuid(), ss(name), ss(type)};
    if (Status s = saveCategory(ctx_.store(), c); !s) {
        logFailure("Failed to add category:", s.error());
        return;
    }
    categoryManager_->clearName();
    reload();
    categoryManager_->focusName();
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
    // The finance document as it is before the import, for taking back an
    // account created inside the dialog together with the import.
    std::optional<Stamped<FinanceData>> financeBefore;
    if (auto read = loadFinanceDataStamped(ctx_.store())) financeBefore = std::move(*read);
    auto* dialog = new StatementImportDialog(
        this, ctx_.store(), ctx_.dialogs, data_.accounts, [this] { reload(); },
        [this, financeBefore](const std::vector<Transaction>& rows) {
            return importStatementRows(ctx_.store(), rows, financeBefore);
        });
    import_ = dialog;
    connect(dialog, &StatementImportDialog::importComplete, this, [this, dialog] {
        reload();
        // The file's balances may fill the monthly records of the account.
        if (auto* panel =
                RecordUpdatePanel::openAfterImport(this, ctx_, dialog->recordUpdateSource()))
            connect(panel, &RecordUpdatePanel::updated, this, &TransactionsView::reload);
    });
    dialog->open(dialog->initialFocus());
}

}  // namespace saldovyn
