/*
 * Saves the month list's proposed categories in one write and records that write so it can be
 * undone. setProposals stores the rows and shows or hides the button; a click runs accept, which
 * saves, passes the earlier and new states to the undo record, and then emits accepted so the view
 * reads again.
 */
#include "transactions/AcceptProposalsButton.h"

#include "client/TransactionStore.h"
#include "client/Undo.h"
#include "transactions/batch_changes.h"
#include "widgets/Console.h"
#include "widgets/Widgets.h"

namespace saldovyn {

AcceptProposalsButton::AcceptProposalsButton(const ViewContext& ctx, QWidget* parent)
    : QPushButton(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("acceptProposalsButton"));
    theme::setRole(this, Role::SuggestionPill);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &AcceptProposalsButton::accept);
    hide();
}

void AcceptProposalsButton::setProposals(std::vector<Transaction> proposals) {
    proposals_ = std::move(proposals);
    setText(qs(acceptProposalsButtonText(proposals_.size())));
    setVisible(!proposals_.empty());
}

void AcceptProposalsButton::accept() {
    if (proposals_.empty()) return;
    auto saved = saveAcceptedProposals(ctx_.store(), proposals_);
    if (!saved) {
        logFailure("Failed to accept suggestions:", saved.error());
        ctx_.dialogs.notify(this, QStringLiteral("Kunde inte godkänna förslagen"));
        return;
    }
    // Recorded only after a successful write and before accepted is emitted, so the undo entry
    // exists when the listeners read again.
    rememberBatch(ctx_.store(),
                  UndoableBatch{BatchKind::AcceptProposals,
                                proposalsAcceptedText(saved->before, saved->after.doc),
                                std::nullopt, earlierOf(*saved)});
    emit accepted();
}

}  // namespace saldovyn
