#pragma once

#include <QPointer>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/TransactionStore.h"
#include "transactions/AddTransactionDialog.h"
#include "transactions/month_list.h"
#include "widgets/LoadingView.h"
#include "widgets/ViewContext.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace saldovyn {

class AcceptProposalsButton;
class AccountFilterBar;
class CategoryManager;
class CategoryPickerPanel;
class MonthTableView;
class StatementImportDialog;
class TransactionSummaryView;
class UndoBar;

// "Transaktioner": one month of transactions at a time, filtered by account
// and by missing category, sorted by a chosen column, with categorising,
// adding, deleting, category management, the statement import and the
// monthly summary. The page is built once; a reload or a change of month or
// filter updates it in place, so the keyboard focus stays where it was.
class TransactionsView : public LoadingView {
    Q_OBJECT
public:
    // `today` fixes the first month shown (tests); by default the local date.
    explicit TransactionsView(const ViewContext& ctx, QWidget* parent = nullptr,
                              std::optional<std::chrono::year_month_day> today = std::nullopt);
    ~TransactionsView() override;

    const std::string& month() const { return month_; }
    const std::vector<Transaction>& monthList() const { return monthList_; }
    MonthTableView* table() const { return table_; }
    // Opens the category picker of a row of the table (as a click on its button).
    void openPicker(int row);

    // Updates the page in place: the month, filters, sorting, the current
    // row and an open picker or dialog stay.
    void followChangesOnDisk() override {
        if (!isLoading()) reload();
    }

protected:
    void load() override;
    QWidget* buildContent() override;

private:
    void reload();
    void refresh();
    void showTab(bool summary);
    void updateSummary();

    void moveMonth(int delta);
    void sortBy(int column);
    void assign(const Transaction& t, std::optional<std::string> categoryId);
    void saveChange(const Transaction& shown, const Transaction& changed);
    void confirmDelete(int row);
    void addCategory(const QString& name, const QString& type);
    void removeCategory(const Category& c);
    void openAddDialog();
    void openImportDialog();
    void closePicker();

    ViewContext ctx_;
    TransactionData data_;
    std::unordered_map<std::string, std::string> suggestions_;
    std::vector<Transaction> monthList_;
    std::string month_;
    bool summaryTab_ = false;
    SortState sort_;
    bool onlyUncategorised_ = false;
    NewTransactionFields newTransaction_;
    bool summaryStale_ = true;

    QLabel* monthLabel_ = nullptr;
    QPushButton* tabTransactions_ = nullptr;
    QPushButton* tabSummary_ = nullptr;
    QWidget* transactionsPage_ = nullptr;
    TransactionSummaryView* summaryPage_ = nullptr;
    AccountFilterBar* accountFilter_ = nullptr;
    QCheckBox* onlyUncategorisedBox_ = nullptr;
    CategoryManager* categoryManager_ = nullptr;
    QWidget* emptyMonth_ = nullptr;
    QLabel* emptyMonthText_ = nullptr;
    MonthTableView* table_ = nullptr;
    QPointer<CategoryPickerPanel> picker_;
    std::string pickerFor_;
    QPointer<StatementImportDialog> import_;
    UndoBar* undoBar_ = nullptr;
    AcceptProposalsButton* acceptProposals_ = nullptr;
};

}  // namespace saldovyn
