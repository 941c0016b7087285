#pragma once

#include <string>
#include <string_view>

#include "client/DocumentCache.h"
#include "finance/finance_data.h"
#include "networth/AccountDialogs.h"
#include "widgets/LoadingView.h"
#include "widgets/ViewContext.h"

class QGridLayout;

namespace saldovyn {

// "Konton": the profile's accounts in their order, with moving, hiding,
// adding, editing and deleting. Every change is stored at once and the list
// then shows the document as the change wrote it.
class AccountsView : public LoadingView {
    Q_OBJECT
public:
    explicit AccountsView(const ViewContext& ctx, QWidget* parent = nullptr);

    // Renders again: the scroll position and the focused control stay, and
    // an open account panel keeps its fields.
    void followChangesOnDisk() override {
        if (!isLoading()) reload();
    }

protected:
    void load() override;
    QWidget* buildContent() override;

private:
    // Reads the document, numbers accounts without an order (stored), shows it.
    void reload();
    QWidget* accountTable(const std::vector<Account>& accounts, bool hiddenList);
    void addRow(QGridLayout* grid, int row, const Account& account, bool hiddenList);

    void openAddDialog();
    void openEditDialog(const std::string& accountId);
    void confirmDelete(const std::string& accountId);
    void toggleHidden(const std::string& accountId);
    void move(const std::string& accountId, bool up);

    // Reports a failed change on the console and in a message box (the
    // error text appended when `withError`); true when the change went through.
    bool succeeded(const Status& status, std::string_view what, const QString& message,
                   bool withError = true);
    // The same for a change whose written document then becomes the one shown.
    bool stored(Result<Stamped<FinanceData>>&& written, std::string_view what,
                const QString& message, bool withError = true);
    void addAccount(AccountDialog* dialog);
    void saveEdit(AccountDialog* dialog, const std::string& accountId, const AccountDraft& opened);

    ViewContext ctx_;
    FinanceData data_;
    bool hiddenExpanded_ = false;
    AccountDraft addDraft_;
};

}  // namespace saldovyn
