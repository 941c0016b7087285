/*
 * Lists the savings goals with their figures and lets the user add, edit and delete them. The rows
 * are built once, in the constructor, and are not updated in place. A successful change instead
 * emits changed with the whole document as the store wrote it, and the receiver shows that;
 * ForecastView answers by computing the forecast and building its content anew. A failed change
 * emits nothing, so the rows stay as they were.
 */
#include "networth/GoalsPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <optional>

#include "client/FinanceStore.h"
#include "crypto/uuid.h"
#include "finance/goals.h"
#include "networth/GoalDialog.h"
#include "widgets/Console.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// The visible text is the same in every row, so the accessible name is passed separately and
// carries the goal's name to tell the buttons apart.
QPushButton* goalButton(const QString& text, const QString& objectName,
                        const QString& accessibleName, Role role) {
    auto* button = makeButton(text, role);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    return button;
}

}  // namespace

// document and netWorth serve to work out the row figures while the panel is built; the dialogs
// later use accounts_ and goals_.
GoalsPanel::GoalsPanel(const ViewContext& ctx, const FinanceData& document,
                       const ForecastPath& netWorth, QWidget* parent)
    : QFrame(parent), ctx_(ctx), accounts_(document.accounts), goals_(document.goals) {
    setObjectName(QStringLiteral("goals"));
    theme::setRole(this, Role::Panel);
    // The row buttons look as they do in the accounts list.
    theme::applyStyle(this, theme::Sheet::Accounts);
    setAccessibleName(QStringLiteral("Mål"));
    auto* list = new QVBoxLayout(this);
    list->setContentsMargins(16, 12, 16, 12);
    list->setSpacing(8);

    auto* header = makeRow(nullptr, 8);
    header->addWidget(makeLabel(QStringLiteral("Mål"), Role::CardLabel));
    header->addStretch();
    auto* add = makeButton(QStringLiteral("+ Lägg till mål"), Role::Toolbar);
    add->setObjectName(QStringLiteral("addGoalButton"));
    // An empty id asks openGoalDialog for a new goal.
    connect(add, &QPushButton::clicked, this, [this] { openGoalDialog({}); });
    header->addWidget(add);
    list->addLayout(header);

    if (goals_.empty()) {
        auto* empty = makeLabel(
            QStringLiteral("Inga mål ännu. Lägg till ett mål för att se när du kan nå det."),
            Role::Muted);
        empty->setObjectName(QStringLiteral("noGoals"));
        empty->setWordWrap(true);
        list->addWidget(empty);
    }
    for (const Goal& goal : goals_) list->addWidget(goalRow(goal, document, netWorth));
}

QWidget* GoalsPanel::goalRow(const Goal& goal, const FinanceData& document,
                             const ForecastPath& netWorth) {
    const GoalFigures figures = goalFigures(goal, document, netWorth);
    const QString id = qs(goal.id);
    const QString name = qs(goal.name);
    auto* row = new QWidget;
    // Object names end in the goal's id, which keeps them distinct even when two goals share a
    // name.
    row->setObjectName(QStringLiteral("goal:") + id);
    auto* line = makeRow(row, 10);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* main = makeLabel(qs(figures.line));
    main->setObjectName(QStringLiteral("goalLine:") + id);
    main->setWordWrap(true);
    texts->addWidget(main);
    // The second line appears just for goals whose figures include one about a date.
    if (figures.dateLine) {
        auto* date = makeLabel(qs(*figures.dateLine), Role::Muted);
        date->setObjectName(QStringLiteral("goalDateLine:") + id);
        date->setWordWrap(true);
        texts->addWidget(date);
    }
    line->addLayout(texts, 1);

    auto* edit = goalButton(QStringLiteral("Redigera"), QStringLiteral("editGoal:") + id,
                            QStringLiteral("Redigera mål ") + name, Role::RowButton);
    auto* remove = goalButton(QStringLiteral("Ta bort"), QStringLiteral("deleteGoal:") + id,
                              QStringLiteral("Ta bort mål ") + name, Role::RowDanger);
    // Captured by value because the buttons outlive this call, and the goal is looked up again by
    // id when one is clicked.
    const std::string goalId = goal.id;
    connect(edit, &QPushButton::clicked, this, [this, goalId] { openGoalDialog(goalId); });
    connect(remove, &QPushButton::clicked, this, [this, goalId] { confirmDelete(goalId); });
    line->addWidget(edit, 0, Qt::AlignTop);
    line->addWidget(remove, 0, Qt::AlignTop);
    return row;
}

void GoalsPanel::openGoalDialog(const std::string& goalId) {
    const auto found =
        std::find_if(goals_.begin(), goals_.end(), [&](const Goal& g) { return g.id == goalId; });
    const Goal* goal = found == goals_.end() ? nullptr : &*found;
    // Tells the two reasons for a null goal apart: an empty id goes on to a new goal, while an id
    // that is no longer listed stops here instead of opening an empty form.
    if (!goalId.empty() && !goal) return;
    // The dialog covers the window, not this panel, and may outlive it: the
    // save holds what it needs itself.
    auto written = std::make_shared<FinanceData>();
    // An edit writes only the fields it changed, into the goal as it is stored
    // now: what the other computer changed in it meanwhile stays.
    const std::optional<Goal> shown = goal ? std::optional<Goal>(*goal) : std::nullopt;
    auto* dialog = new GoalDialog(
        this, accounts_, goal, [ctx = ctx_, written, shown](const Goal& typed) -> Status {
            Goal added = typed;
            // The id is made at the moment of saving, so a second try after a failure gets a fresh
            // one.
            if (!shown) added.id = new_uuid();
            // For an edit, the goal as first shown is compared with the typed one. If the target
            // was 100 000 and the user types 120 000 but leaves the name and date, the change to
            // write is the target.
            auto result = shown ? changeGoal(ctx.store(), goalChange(*shown, typed))
                                : saveGoal(ctx.store(), added);
            if (!result) return result.take_error();
            *written = std::move(result->doc);
            return {};
        });
    // saved follows a successful save, so written has been filled by then. With the panel as
    // context the connection ends when the panel is destroyed: the save still works, but changed
    // is not emitted.
    connect(dialog, &GoalDialog::saved, this, [this, written] { emit changed(*written); });
    dialog->open();
}

// Looks the goal up first for the name in the question; an id that is not listed ends here without
// asking.
void GoalsPanel::confirmDelete(const std::string& goalId) {
    const auto found =
        std::find_if(goals_.begin(), goals_.end(), [&](const Goal& g) { return g.id == goalId; });
    if (found == goals_.end()) return;
    if (!ctx_.dialogs.askOkCancel(
            this, QStringLiteral("Vill du ta bort målet \"%1\"?").arg(qs(found->name))))
        return;
    auto written = deleteGoal(ctx_.store(), goalId);
    // The failure is both logged and shown to the user, and the row stays because changed is not
    // emitted.
    if (!written) {
        logFailure("Failed to delete goal:", written.error());
        ctx_.dialogs.notify(this,
                            QStringLiteral("Kunde inte ta bort målet: ") + qs(written.error()));
        return;
    }
    // Comes last because the receiver may replace the content this panel belongs to. The document
    // is the local result, so the reference does not point into the panel.
    emit changed(written->doc);
}

}  // namespace saldovyn
