/*
 * Runs the overview page: four cards, a row of tabs and buttons, the table and an export menu.
 * Cards, buttons and table are fed from data_, the document last read; read() replaces it and
 * refresh() passes it on, so the two go in that order. The table is kept, while diagram and
 * forecast are built anew each time their tab is chosen. A change made in the table comes back
 * through changed() to reload(). The exports differ in source: CSV is written from data_, while
 * the JSON backup and the PDF statement read the store again.
 */
#include "networth/OverviewView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "client/FinanceStore.h"
#include "finance/net_worth_statement.h"
#include "finance/overview_figures.h"
#include "networth/DiagramView.h"
#include "networth/MonthlyTableView.h"
#include "networth/NetWorthStatementPdf.h"
#include "networth/OverviewCards.h"
#include "networth/StatementExportDialog.h"
#include "text/calendar.h"
#include "widgets/Console.h"
#include "widgets/TabList.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"
#include "widgets/WrapGrid.h"

namespace saldovyn {

namespace {

QPushButton* toolbarButton(const QString& text, const QString& tooltip, const char* name) {
    auto* button = makeButton(text, Role::Toolbar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    return button;
}

}  // namespace

OverviewView::OverviewView(const ViewContext& ctx, QWidget* parent)
    : LoadingView(parent), ctx_(ctx) {
    theme::applyStyle(this, theme::Sheet::Overview);
}

// A failure is logged and leaves an empty document rather than the old one, so refresh() then
// shows the no-accounts box and disables the buttons that need data.
void OverviewView::read() {
    auto document = loadFinanceDataStrict(ctx_.store());
    if (!document) {
        logFailure("Failed to load data:", document.error());
        data_ = FinanceData{};
        return;
    }
    data_ = std::move(*document);
}

// refresh() comes last because it fills the widgets that buildContent() makes, and it returns at
// once while cards_ is null.
void OverviewView::load() {
    read();
    render();
    refresh();
}

// Runs after the table's own changes and lets refresh() close any open editor, unlike
// followChangesOnDisk(), which keeps what is being typed.
void OverviewView::reload() {
    read();
    refresh();
}

void OverviewView::followChangesOnDisk() {
    if (isLoading()) return;
    read();
    refresh(true);
    // The diagram keeps what it read when shown; the forecast is left alone,
    // as its fields may hold what the user is typing.
    if (tab_ == Tab::Diagram) showFresh(diagram_, 1);
}

QWidget* OverviewView::buildContent() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(buildHeader());

    auto* cardsHost = new QWidget;
    cardsHost->setObjectName(QStringLiteral("cards"));
    cards_ = new WrapGrid(220, 16, cardsHost);
    column->addWidget(cardsHost);

    noAccountsBox_ = buildNoAccountsBox();
    column->addWidget(noAccountsBox_);
    column->addWidget(buildTabRow());

    stack_ = new QStackedWidget;
    table_ = new MonthlyTableView(ctx_);
    connect(table_, &MonthlyTableView::changed, this, &OverviewView::reload);
    // The order of adding fixes the page numbers used by showTab(): table 0, diagram 1, forecast
    // 2. The last two start as empty hosts that showFresh() fills.
    stack_->addWidget(table_);
    for (const char* name : {"diagramHost", "forecastHost"}) {
        auto* host = new QWidget;
        host->setObjectName(QString::fromLatin1(name));
        auto* hostLayout = new QVBoxLayout(host);
        hostLayout->setContentsMargins(0, 0, 0, 0);
        stack_->addWidget(host);
    }
    column->addWidget(stack_);
    column->addStretch();

    // Floats over the content, under its button.
    exportMenu_ = new QFrame(this);
    exportMenu_->setObjectName(QStringLiteral("exportMenu"));
    exportMenu_->setAccessibleName(QStringLiteral("Exportera"));
    addDropShadow(exportMenu_, 16, 3, 50);
    auto* menuLayout = new QVBoxLayout(exportMenu_);
    menuLayout->setContentsMargins(4, 4, 4, 4);
    menuLayout->setSpacing(2);
    auto* json = makeButton(QStringLiteral("JSON-backup"), Role::MenuItem);
    json->setObjectName(QStringLiteral("jsonBackupButton"));
    auto* csv = makeButton(QStringLiteral("CSV-export"), Role::MenuItem);
    csv->setObjectName(QStringLiteral("csvExportButton"));
    statementItem_ = makeButton(QStringLiteral("Förmögenhetsöversikt (PDF)…"), Role::MenuItem);
    statementItem_->setObjectName(QStringLiteral("statementPdfButton"));
    connect(json, &QPushButton::clicked, this, &OverviewView::exportJson);
    connect(csv, &QPushButton::clicked, this, &OverviewView::exportCsv);
    connect(statementItem_, &QPushButton::clicked, this, &OverviewView::openStatementExport);
    for (QPushButton* item : {json, csv, statementItem_}) {
        item->setAutoDefault(true);  // Enter chooses the focused item
        menuLayout->addWidget(item);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), exportMenu_);
    // Escape works only while the focus is inside the menu, which setExportMenuOpen() sees to by
    // focusing the first item.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { setExportMenuOpen(false); });
    exportMenu_->hide();
    return content;
}

QWidget* OverviewView::buildHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(makeHeading(QStringLiteral("Översikt")));
    row->addStretch();
    auto* import = makeButton(QStringLiteral("Importera"), Role::Outline);
    import->setObjectName(QStringLiteral("importButton"));
    import->setToolTip(QStringLiteral("Importera data"));
    connect(import, &QPushButton::clicked, this, [this] { ctx_.navigate(ViewKey::Import); });
    exportButton_ = makeButton(QStringLiteral("Exportera ▾"), Role::Primary);
    exportButton_->setObjectName(QStringLiteral("exportButton"));
    exportButton_->setToolTip(QStringLiteral("Exportera data"));
    exportButton_->setAccessibleName(QStringLiteral("Exportera"));
    connect(exportButton_, &QPushButton::clicked, this,
            [this] { setExportMenuOpen(!exportMenuOpen()); });
    row->addWidget(import);
    row->addWidget(exportButton_);
    return header;
}

QWidget* OverviewView::buildNoAccountsBox() {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("noAccountsBox"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(0);
    // One sentence split over two labels and a button: the gaps come from the spaces in the texts,
    // as the row's spacing is 0.
    auto* before = makeLabel(QStringLiteral("Inga konton ännu. Skapa konton under "));
    auto* link = new QPushButton(QStringLiteral("\"Konton\"-fliken"));
    link->setObjectName(QStringLiteral("accountsLink"));
    link->setCursor(Qt::PointingHandCursor);
    link->setAutoDefault(false);
    connect(link, &QPushButton::clicked, this, [this] { ctx_.navigate(ViewKey::Accounts); });
    auto* after = makeLabel(QStringLiteral(" för att komma igång."));
    for (QLabel* label : {before, after}) label->setWordWrap(false);
    row->addWidget(before);
    row->addWidget(link);
    row->addWidget(after);
    row->addStretch();
    box->setAccessibleName(QStringLiteral("Inga konton ännu"));
    return box;
}

QWidget* OverviewView::buildTabRow() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    tableTab_ = makeButton(QStringLiteral("Tabell"), Role::Tab);
    tableTab_->setObjectName(QStringLiteral("tableTab"));
    diagramTab_ = makeButton(QStringLiteral("Diagram"), Role::Tab);
    diagramTab_->setObjectName(QStringLiteral("diagramTab"));
    forecastTab_ = makeButton(QStringLiteral("Prognos"), Role::Tab);
    forecastTab_->setObjectName(QStringLiteral("forecastTab"));
    // A click on a checkable button flips it, so showTab() sets all three again; a click on the
    // current tab therefore leaves it checked.
    for (QPushButton* tab : {tableTab_, diagramTab_, forecastTab_}) tab->setCheckable(true);
    tableTab_->setChecked(true);
    row->addWidget(makeTabList(QStringLiteral("Visning"), {tableTab_, diagramTab_, forecastTab_}));
    connect(tableTab_, &QPushButton::clicked, this, [this] { showTab(Tab::Table); });
    connect(diagramTab_, &QPushButton::clicked, this, [this] { showTab(Tab::Diagram); });
    connect(forecastTab_, &QPushButton::clicked, this, [this] { showTab(Tab::Forecast); });
    row->addStretch();

    auto* addAccount = toolbarButton(QStringLiteral("+ Lägg till konto"),
                                     QStringLiteral("Gå till Konton för att lägga till konto"),
                                     "goToAccountsButton");
    connect(addAccount, &QPushButton::clicked, this, [this] { ctx_.navigate(ViewKey::Accounts); });
    copyButton_ = toolbarButton(QStringLiteral("Kopiera senaste raden"),
                                QStringLiteral("Kopiera senaste månadskoll"), "copyLatestButton");
    // table_ is looked up at the click: buildContent() makes this row before the table, so
    // connecting to the table directly here would use a pointer not yet set.
    connect(copyButton_, &QPushButton::clicked, this, [this] { table_->copyLatest(); });
    addRowButton_ = toolbarButton(QStringLiteral("+ Lägg till rad"),
                                  QStringLiteral("Lägg till ny månadskoll"), "addRowButton");
    connect(addRowButton_, &QPushButton::clicked, this, [this] { table_->addMonth(); });
    row->addWidget(addAccount);
    row->addWidget(copyButton_);
    row->addWidget(addRowButton_);
    return bar;
}

void OverviewView::refresh(bool keepEditor) {
    if (!cards_) return;
    const OverviewFigures figures = computeOverview(data_);
    struct Named {
        const OverviewCard& card;
        const char* name;
    };
    const Named cards[] = {{figures.netWorthCard, "netWorthCard"},
                           {figures.changeCard, "changeCard"},
                           {figures.assetsCard, "assetsCard"},
                           {figures.liabilitiesCard, "liabilitiesCard"}};
    // The first call creates the cards; later ones find them by position and refill them. The cast
    // relies on the grid holding nothing but these cards, in this order, and the bound must match
    // the array's length.
    for (int i = 0; i < 4; ++i) {
        QLayoutItem* item = cards_->itemAt(i);
        if (auto* card = item ? static_cast<OverviewCardWidget*>(item->widget()) : nullptr) {
            card->setCard(cards[i].card);
            continue;
        }
        auto* card = new OverviewCardWidget(cards[i].card);
        card->setObjectName(QString::fromLatin1(cards[i].name));
        cards_->addWidget(card);
    }
    noAccountsBox_->setVisible(data_.accounts.empty());
    // A new month needs an account to hold a value, while copying and the PDF need an existing
    // record.
    addRowButton_->setEnabled(!data_.accounts.empty());
    copyButton_->setEnabled(!data_.snapshots.empty());
    statementItem_->setEnabled(!data_.snapshots.empty());
    table_->setData(data_, keepEditor);
}

void OverviewView::showTab(Tab tab) {
    if (!stack_) return;
    // Kept for followChangesOnDisk(), which rebuilds the diagram only while its tab is chosen.
    tab_ = tab;
    tableTab_->setChecked(tab == Tab::Table);
    diagramTab_->setChecked(tab == Tab::Diagram);
    forecastTab_->setChecked(tab == Tab::Forecast);
    switch (tab) {
        case Tab::Table:
            stack_->setCurrentIndex(0);
            break;
        case Tab::Diagram:
            showFresh(diagram_, 1);
            break;
        case Tab::Forecast:
            showFresh(forecast_, 2);
            break;
    }
}

// Puts a newly built view on page `index` and brings it forward, also when that tab is already
// open, so state held only in the old widget is gone. Works for a view type that can be built from
// the context alone.
template <class View>
void OverviewView::showFresh(QPointer<View>& view, int index) {
    QWidget* host = stack_->widget(index);
    // deleteLater() frees the old view only once control is back in the event loop, so it is taken
    // out of the layout and hidden now; otherwise it would share the host with the new one
    // meanwhile.
    if (view) {
        host->layout()->removeWidget(view);
        view->hide();
        view->deleteLater();
    }
    view = new View(ctx_);
    host->layout()->addWidget(view);
    stack_->setCurrentIndex(index);
}

bool OverviewView::exportMenuOpen() const { return exportMenu_ && exportMenu_->isVisible(); }

void OverviewView::setExportMenuOpen(bool open) {
    if (!exportMenu_) return;
    if (!open) {
        // Asked before hide(), because hiding moves the focus out of the menu. The button gets the
        // focus only when the menu had it, so closing does not take it from another field.
        const bool hadFocus = exportMenu_->isAncestorOf(focusWidget());
        exportMenu_->hide();
        if (hadFocus && exportButton_) exportButton_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Placed before it is shown, so it does not appear at an old position. The focus moves last,
    // since a hidden widget cannot take it yet.
    placeExportMenu();
    exportMenu_->show();
    exportMenu_->raise();
    exportMenu_->findChild<QPushButton*>(QStringLiteral("jsonBackupButton"))
        ->setFocus(Qt::OtherFocusReason);
}

void OverviewView::placeExportMenu() {
    if (!exportMenu_ || !exportButton_) return;
    exportMenu_->adjustSize();
    // Mapped into this view's coordinates, as the menu is a child of the view and not of the
    // header.
    const QRect button(exportButton_->mapTo(this, QPoint(0, 0)), exportButton_->size());
    const int width = qMax(exportMenu_->sizeHint().width(), 170);
    // QRect::right() is the last pixel inside, hence the + 1: a button at x 500 with width 120 has
    // right() 619, and a menu 200 wide then starts at 420 and ends at 619 too. With bottom() at 41
    // the menu starts at 45, leaving 3 free pixels.
    exportMenu_->setGeometry(button.right() - width + 1, button.bottom() + 4, width,
                             exportMenu_->sizeHint().height());
}

// The menu is in no layout, so it has to be moved by hand when the button shifts.
void OverviewView::resizeEvent(QResizeEvent* event) {
    LoadingView::resizeEvent(event);
    if (exportMenuOpen()) placeExportMenu();
}

void OverviewView::exportJson() {
    // Read before the dialog opens: a failure is reported without asking for a file, and the
    // backup holds the store as it was before the choice.
    auto text = readJsonBackupText(ctx_.store());
    if (!text) {
        logFailure("Failed to export JSON:", text.error());
        ctx_.dialogs.notify(this, QStringLiteral("Kunde inte exportera backup"));
        setExportMenuOpen(false);
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const auto path = ctx_.dialogs.chooseSavePath(this, qs(backupFileName(now)),
                                                  {FileFilter{QStringLiteral("JSON"), {"json"}}});
    // Without a path nothing is written and no notice is shown, but the menu still closes.
    if (path) {
        const Status status = ctx_.dialogs.writeTextFile(*path, *text);
        if (status) {
            ctx_.dialogs.notify(this, QStringLiteral("Backup sparad!"));
        } else {
            logFailure("Failed to export JSON:", status.error());
            ctx_.dialogs.notify(this, QStringLiteral("Kunde inte exportera backup"));
        }
    }
    setExportMenuOpen(false);
}

void OverviewView::exportCsv() {
    // Built from data_, so it holds what the view last read, without a new read of the store.
    const std::string text = csvExportText(data_);
    const auto now = std::chrono::system_clock::now();
    const auto path = ctx_.dialogs.chooseSavePath(this, qs(csvExportFileName(now)),
                                                  {FileFilter{QStringLiteral("CSV"), {"csv"}}});
    if (path) {
        const Status status = ctx_.dialogs.writeTextFile(*path, text);
        if (status) {
            ctx_.dialogs.notify(this, QStringLiteral("CSV exporterad!"));
        } else {
            logFailure("Failed to export CSV:", status.error());
            ctx_.dialogs.notify(this, QStringLiteral("Kunde inte exportera CSV"));
        }
    }
    setExportMenuOpen(false);
}

void OverviewView::openStatementExport() {
    setExportMenuOpen(false);
    if (data_.snapshots.empty()) return;
    auto* dialog = new StatementExportDialog(this, data_.snapshots);
    connect(dialog, &StatementExportDialog::chosen, this, &OverviewView::exportStatementPdf);
    // open() returns at once; the choice arrives later through chosen(), and without a choice
    // nothing is exported.
    dialog->open();
}

void OverviewView::exportStatementPdf(const std::string& snapshotId) {
    const QString failed = QStringLiteral("Kunde inte exportera PDF");
    // The record as stored now, not as the table last showed it.
    auto document = loadFinanceDataStrict(ctx_.store());
    if (!document) {
        logFailure("Failed to export PDF:", document.error());
        ctx_.dialogs.notify(this, failed);
        return;
    }
    const auto statement = netWorthStatement(*document, snapshotId, ctx_.session.getCurrentUser(),
                                             dateText(localToday()));
    // The record may have been deleted since the dialog listed it; that is reported like any other
    // failed export.
    if (!statement) {
        logFailure("Failed to export PDF:", std::string("the record is gone"));
        ctx_.dialogs.notify(this, failed);
        return;
    }
    const auto path =
        ctx_.dialogs.chooseSavePath(this, qs(netWorthStatementFileName(statement->date)),
                                    {FileFilter{QStringLiteral("PDF"), {"pdf"}}});
    // Asked before the pages are laid out, so cancelling costs no rendering and ends without a
    // notice.
    if (!path) return;
    const Status status = ctx_.dialogs.writeBinaryFile(*path, netWorthStatementPdf(*statement));
    if (!status) {
        logFailure("Failed to export PDF:", status.error());
        ctx_.dialogs.notify(this, failed);
        return;
    }
    ctx_.dialogs.notify(this, QStringLiteral("PDF sparad!"));
}

}  // namespace saldovyn
