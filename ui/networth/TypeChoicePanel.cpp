/*
 * Builds one grid row of radio buttons per new account name and keeps choices_ in step with them.
 * Each row has two separate groups, one for the type and one for the subtype, and their idToggled
 * handlers carry a click into choices_. reset() relies on the same handlers: it only sets the
 * buttons, and the entries follow.
 */
#include "networth/TypeChoicePanel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "widgets/Console.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// The second choice of each pair (see choicePair).
constexpr int kLiabilityChoice = 1, kEquityChoice = 1;

// Two exclusive choices (ids 0 and 1) for the new account `name`, named after it.
std::pair<QRadioButton*, QRadioButton*> choicePair(QButtonGroup* group, QWidget* parent,
                                                   std::pair<QString, QString> texts,
                                                   std::pair<QString, QString> prefixes,
                                                   const QString& name) {
    auto* first = new QRadioButton(texts.first, parent);
    auto* second = new QRadioButton(texts.second, parent);
    first->setObjectName(prefixes.first + name);
    second->setObjectName(prefixes.second + name);
    for (QRadioButton* radio : {first, second})
        radio->setAccessibleName(name + QStringLiteral(": ") + radio->text());
    // The ids are what the handlers compare with kLiabilityChoice and kEquityChoice. The group is
    // also needed to keep rows apart: radio buttons with the same parent and no group would
    // exclude one another across the whole panel.
    group->addButton(first, 0);
    group->addButton(second, 1);
    return {first, second};
}

}  // namespace

TypeChoicePanel::TypeChoicePanel(std::vector<std::string> names, QWidget* parent)
    : QFrame(parent), names_(std::move(names)) {
    setObjectName(QStringLiteral("typeChoices"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(16, 12, 16, 14);
    body->setSpacing(8);
    body->addWidget(makeLabel(QStringLiteral("Välj kontotyp för nya konton:"), Role::SectionTitle));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    int row = 0;
    for (const std::string& name : names_) {
        const QString label = qs(name);
        grid->addWidget(makeLabel(label + QLatin1Char(':'), Role::Body, this), row, 0);

        auto* type = new QButtonGroup(this);
        const auto [asset, liability] =
            choicePair(type, this, {QStringLiteral("Tillgång"), QStringLiteral("Skuld")},
                       {QStringLiteral("choiceAsset:"), QStringLiteral("choiceLiability:")}, label);

        auto* subtypeRow = new QWidget(this);
        auto* subtypeLayout = new QHBoxLayout(subtypeRow);
        subtypeLayout->setContentsMargins(0, 0, 0, 0);
        subtypeLayout->setSpacing(12);
        auto* subtype = new QButtonGroup(subtypeRow);
        const auto [cash, equity] = choicePair(
            subtype, subtypeRow, {QStringLiteral("Kontanter"), QStringLiteral("Värdepapper")},
            {QStringLiteral("choiceCash:"), QStringLiteral("choiceEquity:")}, label);
        subtypeLayout->addWidget(cash);
        subtypeLayout->addWidget(equity);

        // The handlers are connected further down and miss the two setChecked() calls, so the
        // default AccountTypeChoice has to agree with the buttons checked here.
        choices_[name] = AccountTypeChoice{};
        asset->setChecked(true);
        cash->setChecked(true);

        connect(type, &QButtonGroup::idToggled, this, [this, name, subtypeRow](int id, bool on) {
            // A switch from "Tillgång" to "Skuld" signals id 0 off and id 1 on; only the second
            // counts, setting "liability" and hiding the subtype row. The stored subtype is left
            // alone, so it still holds if the user switches back.
            if (!on) return;
            choices_[name].type = id == kLiabilityChoice ? "liability" : "asset";
            subtypeRow->setVisible(id != kLiabilityChoice);
        });
        connect(subtype, &QButtonGroup::idToggled, this, [this, name](int id, bool on) {
            if (on) choices_[name].subtype = id == kEquityChoice ? "equity" : "cash";
        });

        widgets_.push_back({asset, cash, subtypeRow});
        grid->addWidget(asset, row, 1);
        grid->addWidget(liability, row, 2);
        grid->addWidget(subtypeRow, row, 3);
        ++row;
    }
    // Column 4 is empty and takes the spare width, which keeps the four used columns together on
    // the left.
    grid->setColumnStretch(4, 1);
    body->addLayout(grid);
}

// A row at "Skuld" and "Värdepapper" fires both handlers, which write "asset" and "cash" back; a
// row already at the start values fires none.
void TypeChoicePanel::reset() {
    for (const ChoiceWidgets& w : widgets_) {
        w.asset->setChecked(true);
        w.cash->setChecked(true);
        w.subtypeRow->setVisible(true);
    }
}

}  // namespace saldovyn
