#pragma once

#include <QPushButton>
#include <vector>

#include "transactions/transaction_data.h"
#include "widgets/ViewContext.h"

namespace saldovyn {

// "Godkänn förslag (12)": gives every row of the month list that shows a
// proposed category that category, in one write that the undo bar can take
// back. Hidden while the list shows no proposal.
class AcceptProposalsButton : public QPushButton {
    Q_OBJECT
public:
    explicit AcceptProposalsButton(const ViewContext& ctx, QWidget* parent = nullptr);

    // The rows as they would be saved (proposalsToAccept of the month list).
    void setProposals(std::vector<Transaction> proposals);

signals:
    // Written; the view reads again.
    void accepted();

private:
    void accept();

    ViewContext ctx_;
    std::vector<Transaction> proposals_;
};

}  // namespace saldovyn
