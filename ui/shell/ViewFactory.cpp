#include "shell/ViewFactory.h"

#include <QVBoxLayout>

#include "networth/OverviewView.h"
#include "shell/HelpView.h"
#include "shell/SettingsView.h"
#include "shell/Sidebar.h"
#include "transactions/TransactionsView.h"
#include "widgets/Widgets.h"

namespace saldovyn {

PlaceholderView::PlaceholderView(const QString& heading, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeHeading(heading, this));
    layout->addStretch();
}

QWidget* createView(ViewKey key, const ViewContext& ctx) {
    QWidget* view = nullptr;
    switch (key) {
        case ViewKey::Overview:
            view = new OverviewView(ctx);
            break;
        case ViewKey::Transactions:
            view = new TransactionsView(ctx);
            break;
        case ViewKey::Accounts:
            view = new PlaceholderView(QStringLiteral("Konton"));
            break;
        case ViewKey::Import:
            view = new PlaceholderView(QStringLiteral("Importera från kalkylblad"));
            break;
        case ViewKey::Help:
            view = new HelpView;
            break;
        case ViewKey::Settings:
            view = new SettingsView(ctx);
            break;
    }
    view->setObjectName(QStringLiteral("view:") + viewKeyName(key));
    return view;
}

}  // namespace saldovyn
