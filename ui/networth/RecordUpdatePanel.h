#pragma once

#include <optional>
#include <string>
#include <vector>

#include "finance/finance_data.h"
#include "statements/record_update.h"
#include "widgets/OverlayDialog.h"
#include "widgets/ViewContext.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace saldovyn {

class StatementAccountPicker;

// What "Uppdatera månadskollen" fills the records from: the balances of a
// statement of one account (the account chosen already, or "" for the panel
// to ask as the statement import does), or an account overview's accounts.
struct RecordUpdateSource {
    std::string fileName;
    StatementBalances statement;
    std::string accountId;
    std::optional<AccountOverview> overview;
    std::string overviewDate;  // the day the overview's balances are for
};

// "Uppdatera månadskollen": one check box per amount a bank's file gives for
// a monthly record, those that differ checked. "Uppdatera" writes the checked
// ones as changes of one cell each and keeps the batch for the window's undo
// bar; "Avbryt" writes nothing. An overview's accounts are matched to the
// profile's accounts here, asked once and then remembered.
class RecordUpdatePanel : public OverlayDialog {
    Q_OBJECT
public:
    RecordUpdatePanel(QWidget* anchor, const ViewContext& ctx, RecordUpdateSource source,
                      FinanceData document);

    // Whether the panel has anything to offer or ask.
    bool hasSomething() const;
    QWidget* initialFocus() const;

    // Opens the panel over `anchor` after a statement import into an
    // account, when the file's balances give lines to show; else nothing.
    static RecordUpdatePanel* openAfterImport(QWidget* anchor, const ViewContext& ctx,
                                              RecordUpdateSource source);

signals:
    // The records were written.
    void updated();

private:
    void readDocument();
    void rebuildLines();
    void updateEnabled();
    void update();

    ViewContext ctx_;
    RecordUpdateSource source_;
    FinanceData data_;
    std::vector<OverviewMatch> matches_;
    RecordUpdatePlan plan_;

    StatementAccountPicker* picker_ = nullptr;
    std::vector<QComboBox*> matchChoices_;  // per overview account, asked ones only (else null)
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* linesLayout_ = nullptr;
    std::vector<QCheckBox*> lines_;
    QLabel* empty_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* updateButton_ = nullptr;
};

}  // namespace saldovyn
