/*
 * Turns the balances read from a bank's file into check boxes and writes the checked ones to the
 * monthly records. The constructor first builds what must be asked: choices for an overview's
 * accounts, or a picker when a statement comes without an account. Each answer changes matches_ or
 * source_.accountId and runs rebuildLines(), which plans against data_ and replaces plan_ and
 * lines_ together, so that both share their indices. update() picks lines by that index, writes
 * them in one call and keeps the result for undo.
 */
#include "networth/RecordUpdatePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "client/FinanceStore.h"
#include "client/Undo.h"
#include "transactions/transaction_data.h"
#include "widgets/Console.h"
#include "widgets/GoneElsewhere.h"
#include "widgets/StatementAccountPicker.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// Shows what is filled in: "Sparkonto" and "123" give "Sparkonto (123)", while one of them alone
// stands without brackets.
QString fileAccountText(const OverviewAccount& account) {
    if (account.number.empty()) return qs(account.name);
    if (account.name.empty()) return qs(account.number);
    return qs(account.name) + QStringLiteral(" (") + qs(account.number) + QStringLiteral(")");
}

}  // namespace

// `source` and `document` are moved from in the initializer list, so the body must read source_
// and data_.
RecordUpdatePanel::RecordUpdatePanel(QWidget* anchor, const ViewContext& ctx,
                                     RecordUpdateSource source, FinanceData document)
    : OverlayDialog(anchor, QStringLiteral("Uppdatera månadskollen"), 620),
      ctx_(ctx),
      source_(std::move(source)),
      data_(std::move(document)) {
    setObjectName(QStringLiteral("recordUpdatePanel"));
    auto* intro = makeLabel(
        source_.overview
            ? QStringLiteral("Saldona i %1 kan fylla i månadskollen. Bockade belopp skrivs in.")
                  .arg(qs(source_.fileName))
            : QStringLiteral("Saldot i %1 kan fylla i månadskollen. Bockade belopp skrivs in.")
                  .arg(qs(source_.fileName)),
        Role::Body);
    intro->setObjectName(QStringLiteral("recordUpdateIntro"));
    body()->addWidget(intro);

    if (source_.overview) {
        matches_ = matchOverview(data_, *source_.overview);
        // One slot per match, null where nothing is asked, so that the same index i serves
        // matches_ and matchChoices_.
        matchChoices_.assign(matches_.size(), nullptr);
        bool anyAsked = false;
        for (std::size_t i = 0; i < matches_.size(); ++i) {
            if (!matches_[i].asked) continue;
            // The heading comes with the first account asked about, so there is none when every
            // match was settled already.
            if (!anyAsked)
                body()->addWidget(
                    makeLabel(QStringLiteral("Vilket konto är vilket?"), Role::DialogSection));
            anyAsked = true;
            auto* row = makeRow();
            auto* label = makeLabel(fileAccountText(matches_[i].file) + QStringLiteral(":"));
            auto* choice = new QComboBox;
            choice->setObjectName(QStringLiteral("recordMatch:%1").arg(i));
            choice->setAccessibleName(QStringLiteral("Konto för ") +
                                      fileAccountText(matches_[i].file));
            theme::setRole(choice, Role::Field);
            // Carries an empty id. Choosing it clears the match's accountId, and update() then
            // remembers nothing for that account.
            choice->addItem(QStringLiteral("-- Inget konto --"), QString());
            for (const Account& a : data_.accounts) {
                choice->addItem(qs(a.name), qs(a.id));
                if (a.id == matches_[i].accountId) choice->setCurrentIndex(choice->count() - 1);
            }
            label->setBuddy(choice);
            row->addWidget(label, 1);
            row->addWidget(choice, 1);
            body()->addLayout(row);
            matchChoices_[i] = choice;
            // Connected after the preselection above, since setCurrentIndex() would otherwise run
            // rebuildLines() while linesLayout_ and the labels are still null. The captured i
            // stays valid because matches_ is filled only in the constructor.
            connect(choice, &QComboBox::currentIndexChanged, this, [this, i, choice] {
                matches_[i].accountId = ss(choice->currentData().toString());
                rebuildLines();
            });
        }
    } else if (source_.accountId.empty()) {
        // The statement import's choice of account, also for a new one.
        body()->addWidget(makeLabel(QStringLiteral("Konto"), Role::DialogSection));
        picker_ =
            new StatementAccountPicker(ctx_.store(), ctx_.dialogs, [this] { readDocument(); });
        body()->addWidget(picker_);
        picker_->setAccounts(cashAccounts(data_.accounts));
        // Connected after the first setAccounts(), so that a change signalled while the list is
        // filled cannot reach rebuildLines() before its widgets exist.
        connect(picker_, &StatementAccountPicker::accountChanged, this, [this] {
            source_.accountId = picker_->accountId();
            rebuildLines();
        });
    }

    // Long lists scroll inside the panel; its buttons stay in sight.
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("recordUpdateLines"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* list = new QWidget;
    linesLayout_ = new QVBoxLayout(list);
    linesLayout_->setContentsMargins(0, 4, 0, 4);
    linesLayout_->setSpacing(8);
    scroll_->setWidget(list);
    body()->addWidget(scroll_);
    empty_ = makeLabel(QString(), Role::Muted);
    empty_->setObjectName(QStringLiteral("recordUpdateEmpty"));
    body()->addWidget(empty_);
    note_ = makeLabel(QString(), Role::Muted);
    note_->setObjectName(QStringLiteral("recordUpdateNote"));
    body()->addWidget(note_);

    addCancelButton();
    updateButton_ = addButton(QStringLiteral("Uppdatera"), Role::Primary);
    updateButton_->setObjectName(QStringLiteral("recordUpdateButton"));
    connect(updateButton_, &QPushButton::clicked, this, &RecordUpdatePanel::update);
    // Must come last: it uses scroll_, linesLayout_, empty_, note_ and updateButton_, all of them
    // null until created above.
    rebuildLines();
}

// Returns null, with no panel built, when the statement has no days, no account is given, the
// document cannot be loaded or the plan has no lines. A failed load is only logged, so the user
// sees no message about it.
RecordUpdatePanel* RecordUpdatePanel::openAfterImport(QWidget* anchor, const ViewContext& ctx,
                                                      RecordUpdateSource source) {
    if (source.statement.days.empty() || source.accountId.empty()) return nullptr;
    auto data = loadFinanceDataStrict(ctx.store());
    if (!data) {
        logFailure("Failed to load data:", data.error());
        return nullptr;
    }
    // This plan only tells whether there are lines to show; the constructor makes its own. It has
    // to run before `source` and `*data` are moved into the panel.
    if (planRecordUpdate(*data, {statementAccountBalances(source.accountId, source.statement)})
            .lines.empty())
        return nullptr;
    auto* panel = new RecordUpdatePanel(anchor, ctx, std::move(source), std::move(*data));
    panel->open(panel->initialFocus());
    return panel;
}

// A picker counts even while there are no lines, since the account chosen in it may bring some.
bool RecordUpdatePanel::hasSomething() const { return !lines_.empty() || picker_; }

// The first question still to answer gets the focus: the picker, then the first choice box, then
// the first line. Null when there is none of them.
QWidget* RecordUpdatePanel::initialFocus() const {
    if (picker_) return picker_->initialFocus();
    for (QComboBox* choice : matchChoices_)
        if (choice) return choice;
    return lines_.empty() ? nullptr : lines_.front();
}

// After a failed read data_ keeps the earlier document and the panel goes on with that. The lines
// are not planned again here; that follows when the picker signals accountChanged.
void RecordUpdatePanel::readDocument() {
    // An account created in the picker: the lines are planned on the document with it.
    if (auto read = loadFinanceDataStrict(ctx_.store())) {
        data_ = std::move(*read);
    } else {
        logFailure("Failed to load data:", read.error());
    }
    if (picker_) picker_->setAccounts(cashAccounts(data_.accounts));
}

// Makes all boxes anew, so boxes the user has ticked or cleared go back to line.differs after each
// change of account. Without a chosen account the plan is made from an empty list.
void RecordUpdatePanel::rebuildLines() {
    std::vector<FileAccountBalances> accounts;
    if (source_.overview) {
        accounts = overviewBalances(matches_, source_.overviewDate);
    } else if (!source_.accountId.empty()) {
        accounts = {statementAccountBalances(source_.accountId, source_.statement)};
    }
    plan_ = planRecordUpdate(data_, accounts);

    for (QCheckBox* box : lines_) {
        // Taken out of the layout at once, so that sizeHint() below counts the new boxes only; the
        // widgets themselves are deleted later, from the event loop.
        linesLayout_->removeWidget(box);
        box->deleteLater();
    }
    lines_.clear();
    for (std::size_t i = 0; i < plan_.lines.size(); ++i) {
        const RecordUpdateLine& line = plan_.lines[i];
        auto* box = new QCheckBox(qs(line.text));
        box->setObjectName(QStringLiteral("recordLine:%1").arg(i));
        // The whole line is the box's name, so a screen reader reads it all.
        box->setAccessibleName(qs(line.text));
        // Set before the connect, so that updateEnabled() runs once at the end and not for each
        // box while lines_ is half filled.
        box->setChecked(line.differs);
        connect(box, &QCheckBox::toggled, this, &RecordUpdatePanel::updateEnabled);
        linesLayout_->addWidget(box);
        lines_.push_back(box);
    }
    // As tall as the lines, up to a limit; beyond it they scroll.
    constexpr int kMostHeight = 320;
    // Lines that need 120 pixels get 120; lines that need 500 get 320 and scroll.
    scroll_->setFixedHeight(std::min(linesLayout_->sizeHint().height(), kMostHeight));
    scroll_->setVisible(!lines_.empty());
    // An empty list has two explanations: no account is chosen yet, or the chosen balances give no
    // lines.
    const bool chosen = source_.overview || !source_.accountId.empty();
    empty_->setText(!chosen ? QStringLiteral("Välj kontot som filen gäller.")
                            : QStringLiteral("Filens saldon gäller ingen av månadskollarna, så "
                                             "det finns inget att uppdatera."));
    empty_->setVisible(lines_.empty());
    note_->setText(qs(plan_.newRecordNote));
    note_->setVisible(!plan_.newRecordNote.empty());
    updateEnabled();
}

// With no lines at all the loop leaves `any` false, so the button is off then too.
void RecordUpdatePanel::updateEnabled() {
    bool any = false;
    for (QCheckBox* box : lines_) any = any || box->isChecked();
    updateButton_->setEnabled(any);
}

// Hides QWidget::update(), so a repaint asked for inside this class has to name QWidget::update().
void RecordUpdatePanel::update() {
    std::vector<RecordUpdateLine> checked;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i]->isChecked()) checked.push_back(plan_.lines[i]);
    if (checked.empty()) return;
    // The matches the user was asked about are remembered with the update.
    std::vector<std::pair<std::string, std::string>> remember;
    // Pairs are account id first, then the file's account number. A match is remembered even if
    // its lines are unchecked, but not without an account or a number to tie together. For a
    // statement matches_ is empty, so nothing is remembered.
    for (const OverviewMatch& match : matches_)
        if (match.asked && !match.accountId.empty() && !match.file.number.empty())
            remember.emplace_back(match.accountId, match.file.number);
    auto written = updateRecordsFromFile(ctx_.store(), checked, source_.fileName, remember);
    if (!written) {
        // updated() is emitted on this path as well, though the write failed, so a listener must
        // not take it as proof that the amounts were saved.
        if (reportGone(this, ctx_.dialogs, written, Gone::Record, "Failed to update records:")) {
            closeDialog();
            emit updated();
            return;
        }
        logFailure("Failed to update records:", written.error());
        // The panel stays open with its ticks, so the user can try again.
        ctx_.dialogs.notify(this, QStringLiteral("Kunde inte uppdatera månadskollen"));
        return;
    }
    // Kept before showWindowBatch(), so that the batch is in place when the window is told to show
    // it.
    rememberBatch(ctx_.store(),
                  UndoableBatch{BatchKind::RecordUpdate,
                                recordUpdateDoneText(source_.fileName, checked.size()),
                                earlierOf(*written), std::nullopt});
    ctx_.showWindowBatch();
    closeDialog();
    emit updated();
}

}  // namespace saldovyn
