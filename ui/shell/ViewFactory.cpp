/*
 * Holds the table of views and builds views from it: createView finds the row for a key, calls its
 * create function and names the result. The sidebar makes its buttons from the same table through
 * viewTable().
 */
#include "shell/ViewFactory.h"

#include <array>
#include <type_traits>

#include "networth/AccountsView.h"
#include "networth/BalanceImportView.h"
#include "networth/OverviewView.h"
#include "shell/HelpView.h"
#include "shell/SettingsView.h"
#include "transactions/TransactionsView.h"

namespace saldovyn {

namespace {

// Gives the views one function signature that the table can hold: a view that can be built from a
// ViewContext gets ctx, another is built without it.
template <class View>
QWidget* make(const ViewContext& ctx) {
    if constexpr (std::is_constructible_v<View, const ViewContext&>) {
        return new View(ctx);
    } else {
        return new View;
    }
}

// The start-up tour finds sidebar buttons by "nav:" and the name given here, so renaming a row
// means changing kTour as well.
const std::array kViews{
    ViewEntry{ViewKey::Overview, "overview", "Översikt", "📊", &make<OverviewView>},
    ViewEntry{ViewKey::Transactions, "transaktioner", "Transaktioner", "💳",
              &make<TransactionsView>},
    ViewEntry{ViewKey::Accounts, "accounts", "Konton", "💰", &make<AccountsView>},
    ViewEntry{ViewKey::Import, "import", "Importera från kalkylblad", nullptr,
              &make<BalanceImportView>},
    ViewEntry{ViewKey::Help, "hjalp", "Hjälp", "❓", &make<HelpView>},
    ViewEntry{ViewKey::Settings, "settings", "Inställningar", "⚙️", &make<SettingsView>},
};

}  // namespace

std::span<const ViewEntry> viewTable() { return kViews; }

const ViewEntry& viewEntry(ViewKey key) {
    for (const ViewEntry& entry : kViews) {
        if (entry.key == key) return entry;
    }
    // A key without a row falls back to the first one, Overview, so the reference returned is
    // valid for any key.
    return kViews.front();
}

QString viewKeyName(ViewKey key) { return QString::fromLatin1(viewEntry(key).name); }

QWidget* createView(ViewKey key, const ViewContext& ctx) {
    const ViewEntry& entry = viewEntry(key);
    // No parent is passed on, so the caller has to give the view one or delete it.
    QWidget* view = entry.create(ctx);
    view->setObjectName(QStringLiteral("view:") + QString::fromLatin1(entry.name));
    return view;
}

}  // namespace saldovyn
