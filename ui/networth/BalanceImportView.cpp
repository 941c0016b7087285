/*
 * Turns a pasted table of balances into monthly records, with a preview before anything is
 * written. Each change of the text runs parse(), which fills table_, preview_ and error_, and
 * showResult() then brings the widgets in line with those three. import() writes the parsed table,
 * remembers the batch for undo, reads the document again and empties the editor. The same page
 * holds two other ways in, balances from a bank's file and the restoring of a backup. data_ is the
 * document that previews are compared with, so it is read again after a change made here and
 * before the preview is worked out anew.
 */
#include "networth/BalanceImportView.h"

#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "client/FinanceStore.h"
#include "client/Undo.h"
#include "networth/BackupRestoreSection.h"
#include "networth/ImportPreviewModel.h"
#include "networth/RecordUpdatePanel.h"
#include "networth/TypeChoicePanel.h"
#include "statements/statement_balances.h"
#include "statements/statement_file.h"
#include "text/calendar.h"
#include "transactions/batch_changes.h"
#include "widgets/Accessibility.h"
#include "widgets/Console.h"
#include "widgets/StatementFile.h"
#include "widgets/Theme.h"
#include "widgets/UndoBar.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// Wrapping is off so that the columns of the sample stay on their own lines, and the text can be
// selected so that a user can copy it as a starting point.
QLabel* example(const QString& text, const char* name) {
    auto* block = makeLabel(text, Role::Mono);
    block->setObjectName(QString::fromLatin1(name));
    block->setWordWrap(false);
    block->setTextInteractionFlags(Qt::TextSelectableByMouse);
    block->setFont(monospaceFont(13));
    return block;
}

// Cells with room on both sides, so dates and amounts do not touch the grid.
class PaddedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Used by both paint() and sizeHint(): the width taken from the text when painting must be the
    // width added when measuring, or cells sized to their contents would cut their text short.
    static constexpr int kPadding = 10;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The option is const, so a copy is narrowed. A cell 120 wide leaves 100 for its contents,
        // 10 free on each side.
        QStyleOptionViewItem inner(option);
        inner.rect.adjust(kPadding, 0, -kPadding, 0);
        QStyledItemDelegate::paint(painter, inner, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Adds 20 to the width, which resizeColumnsToContents() in showResult() picks up.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * kPadding, 0);
    }
};

}  // namespace

BalanceImportView::BalanceImportView(const ViewContext& ctx, QWidget* parent)
    : LoadingView(parent), ctx_(ctx) {
    theme::applyStyle(this, theme::Sheet::BalanceImport);
}

// The document is read before the page is rendered, so that data_ is in place for the first paste.
void BalanceImportView::load() {
    readDocument();
    render();
}

void BalanceImportView::readDocument() {
    auto read = loadFinanceDataStrict(ctx_.store());
    if (read) {
        data_ = std::move(*read);
    } else {
        // The preview then counts every account and date as new; the import
        // itself reads again and refuses to write over what it cannot read.
        logFailure("Failed to load data:", read.error());
    }
}

QWidget* BalanceImportView::buildContent() {
    QVBoxLayout* column = nullptr;
    QWidget* content = makeCentredColumn(column, 1000);
    column->setSpacing(14);
    // Limited to the two kinds of batch that this view and its restore panel remember themselves.
    undoBar_ = new UndoBar(ctx_, {BatchKind::BalanceImport, BatchKind::Restore});
    column->addWidget(undoBar_);
    column->addWidget(makeHeading(QStringLiteral("Importera från kalkylblad")));
    column->addWidget(instructions());

    auto* caption =
        makeLabel(QStringLiteral("Klistra in data (TSV eller CSV):"), Role::SectionTitle);
    column->addWidget(caption);
    editor_ = new QPlainTextEdit;
    editor_->setObjectName(QStringLiteral("importText"));
    editor_->setFont(monospaceFont(13));
    editor_->setPlaceholderText(
        QStringLiteral("Klistra in data från Excel/Google Sheets här (TSV eller CSV)..."));
    editor_->setAccessibleName(QStringLiteral("Klistra in data (TSV eller CSV)"));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the field; pasted tabs are kept.
    editor_->setTabChangesFocus(true);
    // Wide enough tab stops that pasted columns line up under their names.
    editor_->setTabStopDistance(QFontMetricsF(editor_->font()).horizontalAdvance(QLatin1Char('0')) *
                                12);
    // The field has a fixed height of twelve text lines plus the document's margins above and
    // below and a little slack; longer pastes scroll inside it.
    const int lines = 12;
    editor_->setFixedHeight(QFontMetrics(editor_->font()).lineSpacing() * lines +
                            2 * qRound(editor_->document()->documentMargin()) + 12);
    caption->setBuddy(editor_);
    column->addWidget(editor_);

    errorBox_ = makeLabel(QString(), Role::Body);
    errorBox_->setObjectName(QStringLiteral("importError"));
    // An alert named by the error itself, so a screen reader reads it out.
    setAccessibleRole(errorBox_, QAccessible::AlertMessage);
    errorBox_->hide();
    column->addWidget(errorBox_);

    previewSection_ = new QWidget;
    auto* preview = new QVBoxLayout(previewSection_);
    preview->setContentsMargins(0, 0, 0, 0);
    preview->setSpacing(10);
    preview->addWidget(makeLabel(QStringLiteral("Förhandsgranska:"), Role::SectionTitle));
    model_ = new ImportPreviewModel(previewSection_);
    previewTable_ = new QTableView;
    previewTable_->setObjectName(QStringLiteral("importPreview"));
    previewTable_->setAccessibleName(QStringLiteral("Förhandsgranskning"));
    previewTable_->setModel(model_);
    previewTable_->setItemDelegate(new PaddedDelegate(previewTable_));
    previewTable_->verticalHeader()->hide();
    previewTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewTable_->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab moves on to the next widget instead of stepping through the cells.
    previewTable_->setTabKeyNavigation(false);
    previewTable_->setWordWrap(false);
    previewTable_->horizontalHeader()->setStretchLastSection(false);
    previewTable_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    previewTable_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    preview->addWidget(previewTable_);
    summary_ = makeLabel(QString(), Role::Body);
    summary_->setObjectName(QStringLiteral("importSummary"));
    preview->addWidget(summary_);
    // An empty place below the summary, where showResult() puts the type choices when the paste
    // names new accounts and takes them away again.
    choicesSlot_ = new QVBoxLayout;
    choicesSlot_->setContentsMargins(0, 0, 0, 0);
    preview->addLayout(choicesSlot_);
    previewSection_->hide();
    column->addWidget(previewSection_);

    clearButton_ = makeButton(QStringLiteral("Rensa"), Role::Secondary);
    clearButton_->setObjectName(QStringLiteral("clearImportButton"));
    importButton_ = makeButton(QStringLiteral("Importera"), Role::Success);
    importButton_->setObjectName(QStringLiteral("importButton"));
    // Clearing the editor emits textChanged, so parse() resets the table, the preview and the
    // buttons without a handler of its own.
    connect(clearButton_, &QPushButton::clicked, editor_, &QPlainTextEdit::clear);
    connect(importButton_, &QPushButton::clicked, this, &BalanceImportView::import);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(clearButton_);
    buttons->addWidget(importButton_);
    buttons->addStretch();
    column->addLayout(buttons);
    // The monthly records filled from a bank's own file (RecordUpdatePanel).
    auto* fromFilePanel = new Panel(QStringLiteral("Saldon från banken"));
    fromFilePanel->setObjectName(QStringLiteral("balancesFromFileSection"));
    auto* fromFileText =
        makeLabel(QStringLiteral(
                      "Fyll i månadskollen med saldona i ett kontoutdrag eller en kontoöversikt "
                      "från banken (.csv, .txt, .xls eller .xlsx). Inga transaktioner importeras."),
                  Role::Muted);
    fromFilePanel->body()->addWidget(fromFileText);
    auto* fromFile = makeButton(QStringLiteral("Saldon från fil…"), Role::Outline);
    fromFile->setObjectName(QStringLiteral("balancesFromFileButton"));
    fromFile->setAccessibleName(QStringLiteral("Saldon från fil"));
    // The description repeats the visible explanation, which a screen reader would otherwise not
    // tie to the button.
    fromFile->setAccessibleDescription(fromFileText->text());
    connect(fromFile, &QPushButton::clicked, this, &BalanceImportView::balancesFromFile);
    auto* fromFileRow = new QHBoxLayout;
    fromFileRow->addWidget(fromFile);
    fromFileRow->addStretch();
    fromFilePanel->body()->addLayout(fromFileRow);
    column->addSpacing(16);
    column->addWidget(fromFilePanel);
    auto* restore = new BackupRestoreSection(ctx_);
    column->addSpacing(16);
    column->addWidget(restore);
    column->addStretch();
    // Another version of the document: read it, and preview the paste against it.
    const auto reread = [this] {
        // The order matters: parse() compares the paste with data_, so the document has to be read
        // first.
        readDocument();
        parse();
        undoBar_->refresh();
    };
    connect(undoBar_, &UndoBar::undone, this, reread);
    connect(restore, &BackupRestoreSection::restored, this, reread);

    connect(editor_, &QPlainTextEdit::textChanged, this, &BalanceImportView::parse);
    // The page may be built more than once. The new editor is empty, so results of an earlier
    // paste no longer apply, and an earlier choices panel does not belong to the new choicesSlot_.
    // showResult() touches nearly every widget made above and must therefore come last.
    typeChoices_ = nullptr;
    table_.reset();
    preview_.reset();
    error_.clear();
    showResult();
    return content;
}

QWidget* BalanceImportView::instructions() {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("importInstructions"));
    auto* body = new QVBoxLayout(frame);
    body->setContentsMargins(20, 16, 20, 18);
    body->setSpacing(8);
    body->addWidget(makeLabel(QStringLiteral("Instruktioner"), Role::InstructionsTitle));
    body->addWidget(
        makeLabel(QStringLiteral("Klistra in data från Excel eller Google Sheets (TSV eller CSV):"),
                  Role::Body));
    body->addWidget(makeRichLabel(
        QStringLiteral("<ul style=\"margin-left: -20px;\">"
                       "<li>Första raden: \"Datum\", sedan respektive kontonamn</li>"
                       "<li>Följande rader: Datum (yyyy-mm-dd), sedan saldot för varje konto</li>"
                       "<li><b>TSV</b> (tab-separerad): Använd komma eller punkt som "
                       "decimaltecken</li>"
                       "<li><b>CSV</b> (komma-separerad): Använd endast punkt som "
                       "decimaltecken</li></ul>"),
        Role::Body));
    body->addWidget(
        makeRichLabel(QStringLiteral("<b>Exempel TSV (tab-separerad):</b>"), Role::Body));
    // The two samples hold the same figures. The TSV one can write 52000,50 with a decimal comma,
    // while the CSV one needs 52000.50, since a comma there starts the next cell.
    body->addWidget(example(QStringLiteral("Datum\tSparkonto\tLönekonto\tBolån\n"
                                           "2025-10-05\t50000\t12500\t-1500000\n"
                                           "2025-11-05\t52000,50\t13000\t-1495000"),
                            "tsvExample"));
    body->addWidget(
        makeRichLabel(QStringLiteral("<b>Exempel CSV (komma-separerad):</b>"), Role::Body));
    body->addWidget(example(QStringLiteral("Datum,Sparkonto,Lönekonto,Bolån\n"
                                           "2025-10-05,50000,12500,-1500000\n"
                                           "2025-11-05,52000.50,13000,-1495000"),
                            "csvExample"));
    return frame;
}

// Replaces all three results together, so that none of them is left over from an earlier text.
// Without a table there is nothing to compare, and the preview is dropped.
void BalanceImportView::parse() {
    const std::string text = ss(editor_->toPlainText());
    ImportParseResult result = parseImportText(text);
    table_ = std::move(result.table);
    error_ = qs(result.error);
    if (table_) {
        preview_ = previewImport(*table_, data_);
    } else {
        preview_.reset();
    }
    showResult();
}

void BalanceImportView::showResult() {
    // Compared before the label gets the new text. Typing on while the same error stands thus
    // raises one alert, not one for each key.
    const bool newError = !error_.isEmpty() && errorBox_->text() != error_;
    errorBox_->setText(error_);
    errorBox_->setVisible(!error_.isEmpty());
    if (newError) {
        QAccessibleEvent alert(errorBox_, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }

    // A table that comes with an error is not previewed, and the import button below stays
    // disabled for it as well.
    const bool showPreview = table_ && preview_ && error_.isEmpty();
    if (showPreview) {
        model_->setTable(importPreviewTable(*table_));
        // Spans belong to the view, not the model: one left from a longer or shorter paste could
        // cover an ordinary row of the new table.
        previewTable_->clearSpans();
        // The closing line about further rows is one text, so it is stretched across all the
        // columns.
        if (model_->hasMoreRowsLine())
            previewTable_->setSpan(model_->rowCount() - 1, 0, 1, model_->columnCount());
        previewTable_->resizeColumnsToContents();
        // Columns get at least 90 pixels, so short values do not make them cramped. This comes
        // before the widths are summed below.
        for (int c = 0; c < model_->columnCount(); ++c)
            previewTable_->setColumnWidth(c, std::max(previewTable_->columnWidth(c), 90));
        previewTable_->resizeRowsToContents();
        // The table is made just as high as its contents. With a header of 30, a frame of 1 and
        // five rows of 30 that is 30 + 2 + 150 = 182; twelve rows would give 392 and are cut to
        // 300, with the rest reached by scrolling.
        int height = previewTable_->horizontalHeader()->sizeHint().height() +
                     2 * previewTable_->frameWidth();
        for (int r = 0; r < model_->rowCount(); ++r) height += previewTable_->rowHeight(r);
        const bool wide = previewTable_->horizontalHeader()->length() >
                          previewTable_->width() - 2 * previewTable_->frameWidth();
        // A horizontal scroll bar takes its height from the rows, so room for it is added when the
        // columns do not fit.
        if (wide) height += previewTable_->horizontalScrollBar()->sizeHint().height();
        previewTable_->setFixedHeight(std::min(height, 300));
        // No empty grey heading beside a narrow table.
        previewTable_->setMaximumWidth(
            previewTable_->horizontalHeader()->length() + 2 * previewTable_->frameWidth() +
            (height > 300 ? previewTable_->verticalScrollBar()->sizeHint().width() : 0));

        QStringList lines;
        for (const std::string& line : importSummaryLines(*preview_)) lines << qs(line);
        summary_->setText(lines.join(QLatin1Char('\n')));
        summary_->setVisible(!lines.isEmpty());
    } else {
        // Drops the rows of the last good paste, so the hidden table does not hold on to them.
        model_->setTable({});
    }
    previewSection_->setVisible(showPreview);

    // newAccountNames() reads preview_ without a check, so it is called only when there is a
    // preview.
    const std::vector<std::string> names =
        showPreview ? newAccountNames() : std::vector<std::string>{};
    if (typeChoices_ && names == typeChoices_->names()) {
        // Same names as before (the usual case while typing): only the
        // choices start afresh, without building a line per name again.
        typeChoices_->reset();
    } else {
        if (typeChoices_) {
            // The panel is deleted later, from the event loop. Until then it would still be
            // visible, so it is taken out of the layout and hidden at once.
            choicesSlot_->removeWidget(typeChoices_);
            typeChoices_->hide();
            typeChoices_->deleteLater();
            typeChoices_ = nullptr;
        }
        if (!names.empty()) {
            typeChoices_ = new TypeChoicePanel(names);
            choicesSlot_->addWidget(typeChoices_);
        }
    }

    // Clearing is possible as soon as there is text, even text that cannot be parsed; importing
    // needs a table without an error.
    clearButton_->setEnabled(!editor_->document()->isEmpty());
    importButton_->setEnabled(table_.has_value() && error_.isEmpty());
}

std::vector<std::string> BalanceImportView::newAccountNames() const {
    // A name standing twice in the header makes one account: one line for it.
    std::vector<std::string> names;
    // The views point into preview_->newAccounts, which does not change during the loop. Views
    // into names would not do, as its strings can move when the vector grows.
    std::set<std::string_view> seen;
    for (const std::string& name : preview_->newAccounts)
        if (seen.insert(name).second) names.push_back(name);
    return names;
}

// Reads a bank's file both as a statement and as an overview of accounts, and hands the reading
// that applies to a RecordUpdatePanel. Cancelling ends it silently; a file that cannot be read or
// opened, or that gives no balances, ends it with a notice.
void BalanceImportView::balancesFromFile() {
    const auto path = ctx_.dialogs.chooseOpenPath(this, statementFileFilters());
    if (!path) return;
    auto bytes = ctx_.dialogs.readFile(*path, kMaxStatementFileBytes);
    if (!bytes) return ctx_.dialogs.notify(this, qs(bytes.error()));
    auto content = openStatement(*bytes);
    if (!content) return ctx_.dialogs.notify(this, qs(content.error()));

    RecordUpdateSource source;
    source.fileName = ss(QFileInfo(*path).fileName());
    source.statement =
        statementBalances(readStatementRemembering(*content, ctx_.session.settings()));
    AccountOverview overview = accountOverview(*content);
    if (readAsOverview(overview, source.statement)) {
        // The day is worked out while overview still holds its data, since the next line moves it
        // away.
        source.overviewDate = overviewDay(overview, source.statement, dateText(localToday()));
        source.overview = std::move(overview);
    } else if (source.statement.days.empty()) {
        return ctx_.dialogs.notify(
            this, QStringLiteral("%1 anger inga saldon, så månadskollen kan inte fyllas i från "
                                 "den.")
                      .arg(qs(source.fileName)));
    }
    // The stored document may have changed since the page was opened, and the panel should start
    // from its current state.
    readDocument();
    auto* panel = new RecordUpdatePanel(this, ctx_, std::move(source), data_);
    // The panel has changed the records, so a paste still in the editor is compared with the new
    // document.
    connect(panel, &RecordUpdatePanel::updated, this, [this] {
        readDocument();
        parse();
    });
    panel->open(panel->initialFocus());
}

void BalanceImportView::import() {
    // The same conditions that enable the button, checked again because the table and preview are
    // dereferenced below.
    if (!table_ || !preview_ || !error_.isEmpty()) return;
    // Every change of the text starts the choices afresh (TypeChoicePanel::reset).
    const auto imported = importBalances(
        ctx_.store(), *table_, typeChoices_ ? typeChoices_->choices() : AccountTypeChoices{});
    // The text and the choices are left alone on failure, so the user can try again without
    // pasting anew.
    if (!imported) {
        logFailure("Failed to import:", imported.error());
        ctx_.dialogs.notify(this, QStringLiteral("Kunde inte importera data"));
        return;
    }
    // Stored before undoBar_->refresh() below, so that the bar can offer this import.
    rememberBatch(ctx_.store(),
                  UndoableBatch{BatchKind::BalanceImport,
                                balanceImportDoneText(imported->before, imported->after.doc),
                                earlierOf(*imported), std::nullopt});
    // Built before the editor is cleared: clearing runs parse(), which replaces preview_.
    const QString message = qs(importSuccessMessage(*preview_));
    readDocument();
    undoBar_->refresh();
    editor_->clear();
    ctx_.dialogs.notify(this, message);
}

}  // namespace saldovyn
