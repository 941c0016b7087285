/*
 * Takes a bank statement from pasted text or a file to saved transactions. preview() turns the
 * text into reading_ and then preview_, showPreview() draws preview_ and duplicates_, and
 * runImport() hands the rows to the caller's save function. Editing the text, opening a file or a
 * file error empties preview_, so rows of an earlier text cannot be imported. While file_ is set
 * it is the source, and the paste area only shows its first lines. Redrawing ends in
 * updateEnabled(), which decides what the two main buttons allow.
 */
#include "transactions/StatementImportDialog.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "client/Session.h"
#include "client/StoreContext.h"
#include "client/TransactionStore.h"
#include "statements/statement_balances.h"
#include "text/money.h"
#include "text/unicode_text.h"
#include "transactions/StatementColumnsPanel.h"
#include "widgets/Console.h"
#include "widgets/Dialogs.h"
#include "widgets/StatementAccountPicker.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

using theme::Colour;

// The dialog outlives no view, but keeps its own copy of the way to the
// backend so it does not depend on where the view keeps its context.
struct StatementImportDialog::Store {
    StoreContext ctx;
};

namespace {

QLabel* sectionHeading(const QString& text) {
    auto* label = makeLabel(text, Role::DialogSection);
    label->setWordWrap(false);
    return label;
}

}  // namespace

// dialogs is held by reference and must outlive the dialog, unlike store, which is copied.
StatementImportDialog::StatementImportDialog(QWidget* anchor, const StoreContext& store,
                                             Dialogs& dialogs, const std::vector<Account>& accounts,
                                             std::function<void()> accountsChanged, Save save)
    : OverlayDialog(anchor, QStringLiteral("Importera transaktioner"), 720),
      store_(std::make_unique<Store>(Store{store})),
      dialogs_(dialogs),
      save_(std::move(save)) {
    setObjectName(QStringLiteral("importDialog"));
    theme::applyStyle(this, theme::Sheet::Transactions);
    body()->addWidget(sectionHeading(QStringLiteral("Konto")));
    picker_ = new StatementAccountPicker(store, dialogs, std::move(accountsChanged));
    body()->addWidget(picker_);
    // An empty accountId_ keeps the preview button off, so the buttons are worked out again
    // whenever the picker reports a change.
    connect(picker_, &StatementAccountPicker::accountChanged, this, [this] {
        accountId_ = picker_->accountId();
        updateEnabled();
    });

    body()->addSpacing(4);
    body()->addWidget(sectionHeading(QStringLiteral("CSV-data från SEB")));
    paste_ = new QPlainTextEdit;
    paste_->setObjectName(QStringLiteral("importPaste"));
    paste_->setAccessibleName(QStringLiteral("CSV-data från SEB"));
    paste_->setPlaceholderText(QStringLiteral("Klistra in CSV-data från din bankexport här..."));
    // Tab moves on to the next widget instead of typing a tab into the text, so the keyboard can
    // leave the area.
    paste_->setTabChangesFocus(true);
    paste_->setLineWrapMode(QPlainTextEdit::NoWrap);
    theme::setRole(paste_, Role::Paste);
    {
        const QFont mono = monospaceFont(12);
        paste_->setFont(mono);
        // Room for eight lines plus 14 pixels: with a line spacing of 15 pixels the height is 15 *
        // 8 + 14 = 134.
        const int lines = 8;
        paste_->setFixedHeight(QFontMetrics(mono).lineSpacing() * lines + 14);
    }
    fileRow_ = new QWidget;
    {
        auto* fileLayout = new QHBoxLayout(fileRow_);
        fileLayout->setContentsMargins(0, 0, 0, 0);
        fileLabel_ = makeLabel(QString(), Role::Muted);
        fileLabel_->setObjectName(QStringLiteral("importFileName"));
        auto* closeButton = makeButton(QStringLiteral("Stäng fil"), Role::Small);
        closeButton->setObjectName(QStringLiteral("closeFileButton"));
        fileLayout->addWidget(fileLabel_, 1);
        fileLayout->addWidget(closeButton);
        connect(closeButton, &QPushButton::clicked, this, &StatementImportDialog::closeFile);
    }
    fileRow_->hide();
    body()->addWidget(fileRow_);
    body()->addWidget(paste_);
    // A file dropped on the paste area is opened, not pasted as its address.
    paste_->installEventFilter(this);
    // Drag and drop events of a scroll area arrive at its viewport, not at the editor itself. A
    // filter installed last runs first, so this one sees them before the editor's own handling.
    paste_->viewport()->installEventFilter(this);
    previewButton_ = makeButton(QStringLiteral("Förhandsgranska"), Role::Outline);
    previewButton_->setObjectName(QStringLiteral("previewButton"));
    openFileButton_ = makeButton(QStringLiteral("Öppna fil…"), Role::Outline);
    openFileButton_->setObjectName(QStringLiteral("openFileButton"));
    openFileButton_->setAccessibleName(QStringLiteral("Öppna fil"));
    openFileButton_->setToolTip(
        QStringLiteral("Öppna en exporterad fil (.csv, .txt, .xls eller .xlsx)"));
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(previewButton_);
    previewRow->addWidget(openFileButton_);
    previewRow->addStretch();
    body()->addLayout(previewRow);
    understood_ = new StatementColumnsPanel;
    body()->addWidget(understood_);
    connect(understood_, &StatementColumnsPanel::columnsChosen, this,
            [this](const StatementColumns& chosen) {
                // The choice is kept for later previews of the same text, until the text changes
                // or a file is opened. It has to be stored before preview(), which reads it.
                chosenColumns_ = chosen;
                preview();
            });

    warnings_ = new QFrame;
    warnings_->setObjectName(QStringLiteral("importWarnings"));
    theme::setRole(warnings_, Role::WarningsBox);
    auto* warningsLayout = new QVBoxLayout(warnings_);
    warningsLayout->setContentsMargins(12, 8, 12, 8);
    auto* warningsTitle = makeLabel(QStringLiteral("Varningar:"), Role::WarningTitle);
    warningsLayout->addWidget(warningsTitle);
    warningsText_ = makeRichLabel(QString(), Role::Body);
    warningsText_->setObjectName(QStringLiteral("importWarningsList"));
    warningsText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The list starts right under the title: at the top of its area, which
    // is as tall as the list up to a limit and then scrolls.
    warningsText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* warningsScroll = new QScrollArea;
    warningsScroll->setWidget(warningsText_);
    warningsScroll->setWidgetResizable(true);
    warningsScroll->setFrameShape(QFrame::NoFrame);
    warningsScroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    warningsScroll->setMaximumHeight(110);
    warningsScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    warningsScroll->setStyleSheet(QStringLiteral("background: transparent;"));
    warningsLayout->addWidget(warningsScroll);
    body()->addWidget(warnings_);

    duplicatesBox_ = makeRichLabel(QString(), Role::DuplicatesBox);
    duplicatesBox_->setObjectName(QStringLiteral("importDuplicates"));
    body()->addWidget(duplicatesBox_);

    previewSection_ = new QWidget;
    auto* previewLayout = new QVBoxLayout(previewSection_);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(6);
    previewLayout->addWidget(sectionHeading(QStringLiteral("Förhandsgranskning")));
    previewSummary_ = makeLabel(QString(), Role::Muted);
    previewSummary_->setObjectName(QStringLiteral("importSummary"));
    previewLayout->addWidget(previewSummary_);
    previewModel_ = new QStandardItemModel(this);
    previewTable_ = new QTableView;
    previewTable_->setObjectName(QStringLiteral("previewTable"));
    previewTable_->setAccessibleName(QStringLiteral("Förhandsgranskning"));
    previewTable_->setModel(previewModel_);
    previewTable_->verticalHeader()->hide();
    previewTable_->verticalHeader()->setDefaultSectionSize(30);
    previewTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewTable_->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab leaves the table instead of stepping through its cells.
    previewTable_->setTabKeyNavigation(false);
    previewTable_->setShowGrid(false);
    previewTable_->setTextElideMode(Qt::ElideRight);
    previewTable_->setMinimumHeight(110);
    previewTable_->setMaximumHeight(260);
    previewLayout->addWidget(previewTable_);
    body()->addWidget(previewSection_);

    addCancelButton();
    importButton_ = addButton(QStringLiteral("Importera"), Role::Primary);
    importButton_->setObjectName(QStringLiteral("importButton"));

    connect(paste_, &QPlainTextEdit::textChanged, this, [this] {
        // The preview belongs to the text it was made from; the duplicate
        // count stays until the next preview.
        preview_.rows.clear();
        preview_.messages.clear();
        // The choice is three column positions, which may mean something else in another text.
        chosenColumns_.reset();
        understood_->hide();
        showPreview();
    });
    connect(openFileButton_, &QPushButton::clicked, this, &StatementImportDialog::chooseFile);
    connect(previewButton_, &QPushButton::clicked, this, &StatementImportDialog::preview);
    connect(importButton_, &QPushButton::clicked, this, &StatementImportDialog::runImport);
    // The accounts go in after the widgets are built: a change reported by the picker runs
    // updateEnabled(), which uses the paste area and both buttons.
    setAccounts(accounts);
    // With no account to choose from, the picker starts out creating one.
    picker_->setNewAccountMode(accounts.empty());
    showPreview();
    // The preview's amounts carry the colours of the look they were shown in.
    theme::onSchemeChange(this, [this] { showPreview(); });
}

// Defined here because Store is incomplete in the header, and unique_ptr needs the full type to
// delete it.
StatementImportDialog::~StatementImportDialog() = default;

void StatementImportDialog::setAccounts(const std::vector<Account>& accounts,
                                        const std::string& choose) {
    picker_->setAccounts(accounts, choose);
}

QWidget* StatementImportDialog::initialFocus() const { return picker_->initialFocus(); }

// Reads what the last preview() left in reading_, so it describes the statement whose rows were
// previewed. A paste has no file name and gets a fixed Swedish description instead.
RecordUpdateSource StatementImportDialog::recordUpdateSource() const {
    RecordUpdateSource source;
    source.fileName = file_ ? ss(fileName_) : std::string("inklistrat kontoutdrag");
    source.statement = statementBalances(reading_);
    source.accountId = accountId_;
    return source;
}

void StatementImportDialog::chooseFile() {
    if (auto path = dialogs_.chooseOpenPath(this, statementFileFilters())) openFile(*path);
}

// Reading and recognising the bytes come first and may both fail; the dialog's own state is
// replaced only after both succeed. From then on file_ is the source, and the paste area is a
// read-only view of its start.
void StatementImportDialog::openFile(const QString& path) {
    auto bytes = dialogs_.readFile(path, kMaxStatementFileBytes);
    if (!bytes) return showFileError(bytes.error());
    auto content = openStatement(*bytes);
    if (!content) return showFileError(content.error());
    file_ = std::move(*content);
    chosenColumns_.reset();

    // The opening lines, so the user sees what was read; the preview uses the
    // whole file.
    constexpr int kShownLines = 200;
    QStringList lines;
    if (file_->workbook) {
        for (const CellRow& row : file_->table) {
            if (lines.size() == kShownLines) break;
            QStringList cells;
            for (const auto& cell : row.cells) cells << qs(cell);
            // The semicolons are for display only; the preview works on the table's cells.
            lines << cells.join(u';');
        }
    } else {
        const std::string_view text = file_->text;
        size_t end = 0;
        for (int n = 0; n < kShownLines && end != text.npos; ++n) {
            end = text.find('\n', end);
            if (end != text.npos) ++end;
        }
        lines << qs(std::string(text.substr(0, end)));
    }
    {
        // Without the blocker, textChanged would treat the file's text as typing and redraw the
        // preview before the file's state is complete.
        const QSignalBlocker block(paste_);
        paste_->setPlainText(lines.join(u'\n'));
    }
    paste_->setReadOnly(true);
    // Read-only text areas refuse drops; another file may still be dropped.
    paste_->viewport()->setAcceptDrops(true);
    fileName_ = QFileInfo(path).fileName();
    fileLabel_->setText(QStringLiteral("Fil: ") + fileName_);
    fileRow_->show();
    preview_ = StatementPreview{};
    understood_->hide();
    // Without an account only the emptied preview is drawn; choosing one later enables the preview
    // button.
    if (!accountId_.empty()) {
        preview();
    } else {
        showPreview();
    }
}

void StatementImportDialog::closeFile() {
    // Cleared before the text, because paste_->clear() runs the textChanged handler. That handler
    // empties the preview and updates the buttons, and must no longer find a file.
    file_.reset();
    fileRow_->hide();
    paste_->setReadOnly(false);
    paste_->viewport()->setAcceptDrops(true);
    paste_->clear();
    paste_->setFocus();
}

// Closing the file has to come before the message is stored: it clears the paste area, whose
// textChanged handler would wipe preview_.messages again. Text that was pasted stays, so it can be
// previewed anew.
void StatementImportDialog::showFileError(const std::string& message) {
    // Nothing of an earlier file or paste may be imported under this message.
    if (file_) closeFile();
    preview_ = StatementPreview{};
    preview_.messages = {message};
    understood_->hide();
    showPreview();
}

// Builds reading_ and preview_ from the open file or else the paste, then redraws. Runs from the
// preview button, after a choice of columns, and from openFile() when an account is set. The
// stored transactions are passed as a function, not as a loaded list.
void StatementImportDialog::preview() {
    // Only the stored transactions are needed to find duplicates; a failed read
    // shows no duplicates and says why (the import itself reads strictly).
    const auto existing = [this] {
        auto doc = loadTransactionDocument(store_->ctx);
        if (!doc) {
            logFailure("Failed to load transaction data:", doc.error());
            return std::vector<Transaction>{};
        }
        // A member of a local is not moved automatically on return; without std::move the whole
        // list would be copied.
        return std::move(doc->transactions);
    };
    // With a file open the paste area may hold only its first 200 lines, so its text is not used.
    const std::string pasted = file_ ? std::string() : ss(paste_->toPlainText());
    if (!file_ && text::trim(pasted).empty()) {
        // Blank text gives no reading. The old one is dropped, or recordUpdateSource() and the
        // columns panel would still describe the earlier statement.
        reading_ = StatementReading{};
        preview_ = buildImportPreview(pasted, accountId_, existing);
    } else {
        QSettings& settings = store_->ctx.session.settings();
        reading_ = file_ ? readStatementRemembering(*file_, settings, chosenColumns_)
                         : readStatementRemembering(StatementContent{false, pasted, {}}, settings,
                                                    chosenColumns_);
        preview_ = buildImportPreview(reading_, accountId_, existing);
    }
    // A preview without a count leaves the last known number in place.
    if (preview_.duplicateCount) duplicates_ = *preview_.duplicateCount;
    understood_->showReading(reading_);
    showPreview();
}

// Handles drags over the paste area and its viewport. A local file is opened; other content, such
// as dragged text, goes on to the default handling. If several files are dropped, only the first
// is opened.
bool StatementImportDialog::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        // Drag-enter and drag-move events derive from QDropEvent, so the cast holds for all three
        // types.
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        if (!urls.isEmpty() && urls.first().isLocalFile()) {
            drop->acceptProposedAction();
            if (type == QEvent::Drop) openFile(urls.first().toLocalFile());
            // Stops the event here, so the editor does not also insert the file's address as text.
            return true;
        }
    }
    return OverlayDialog::eventFilter(watched, event);
}

// Saves all previewed rows, also those the table leaves out. If saving fails, the dialog stays
// open with its preview intact, so the user can try again; importComplete is emitted only after a
// successful save.
void StatementImportDialog::runImport() {
    if (preview_.rows.empty()) return;
    if (Status s = save_(preview_.rows); !s) {
        logFailure("Failed to import transactions:", s.error());
        dialogs_.notify(this, QStringLiteral("Kunde inte importera transaktioner"));
        return;
    }
    closeDialog();
    emit importComplete();
}

// Redraws warnings, duplicates, table and buttons from preview_ and duplicates_ without reading
// the statement again. It can therefore run after any change to them, and also when the colour
// scheme changes.
void StatementImportDialog::showPreview() {
    // A paste of many bad lines gives as many warnings; a label of a hundred
    // thousand list items would stall the window, so the list stops early.
    constexpr size_t kShownWarnings = 100;
    QStringList items;
    for (size_t i = 0; i < preview_.messages.size() && i < kShownWarnings; ++i) {
        items << qs(preview_.messages[i]);
    }
    // With 250 messages the list shows the first 100 and then "... och 150 till".
    if (preview_.messages.size() > kShownWarnings) {
        items << QStringLiteral("... och %1 till").arg(preview_.messages.size() - kShownWarnings);
    }
    // The label shows a bulleted list; a screen reader gets the same lines as
    // plain text, without the escapes the list needs.
    QStringList escaped;
    // The label reads its text as markup, so a "<" in a message has to be escaped to show as
    // itself.
    for (const QString& item : items) escaped << item.toHtmlEscaped();
    warningsText_->setText(escaped.isEmpty() ? QString()
                                             : QStringLiteral("&bull; ") +
                                                   escaped.join(QStringLiteral("<br>&bull; ")));
    warningsText_->setAccessibleName(items.join(QLatin1Char('\n')));
    warnings_->setVisible(!items.isEmpty());

    duplicatesBox_->setText(QStringLiteral("<b>%1</b> hittades och kommer inte importeras.")
                                .arg(qs(duplicateCountText(duplicates_))));
    duplicatesBox_->setAccessibleName(qs(duplicateCountText(duplicates_)) +
                                      QStringLiteral(" hittades och kommer inte importeras."));
    duplicatesBox_->setVisible(duplicates_ > 0);

    const auto& rows = preview_.rows;
    previewSection_->setVisible(!rows.empty());
    // Clearing the model also removes its columns and header labels, which is why they are set up
    // again below. Spans belong to the view and are cleared separately, or an old overflow row
    // could leave its span on an ordinary row.
    previewModel_->clear();
    previewTable_->clearSpans();
    if (!rows.empty()) {
        previewSummary_->setText(qs(importSummaryText(preview_)));
        previewModel_->setHorizontalHeaderLabels(
            {QStringLiteral("Datum"), QStringLiteral("Beskrivning"), QStringLiteral("Belopp")});
        const QFont mono = monospaceFont();
        const size_t shown = std::min(rows.size(), kPreviewRowLimit);
        for (size_t i = 0; i < shown; ++i) {
            const Transaction& t = rows[i];
            auto* amount = new QStandardItem(qs(formatMoney(t.amount)));
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Zero gets the same colour as a positive amount.
            amount->setForeground(t.amount >= 0 ? theme::colour(Colour::AssetText)
                                                : theme::colour(Colour::DangerText));
            amount->setFont(mono);
            auto* description = new QStandardItem(qs(t.description));
            description->setToolTip(qs(t.description));
            previewModel_->appendRow({new QStandardItem(qs(t.date)), description, amount});
        }
        if (auto more = previewOverflowText(rows.size())) {
            auto* item = new QStandardItem(qs(*more));
            QFont italic;
            italic.setItalic(true);
            item->setFont(italic);
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(theme::colour(Colour::Muted));
            previewModel_->appendRow({item, new QStandardItem, new QStandardItem});
            // Stretches the closing note over all three columns. After 5 shown rows the note is
            // the sixth, so rowCount() is 6 and its index 5.
            previewTable_->setSpan(previewModel_->rowCount() - 1, 0, 1, 3);
        }
        // Sections exist only once the model has columns, so the widths are set after the labels,
        // on each redraw.
        QHeaderView* header = previewTable_->horizontalHeader();
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->resizeSection(0, 110);
        header->setSectionResizeMode(1, QHeaderView::Fixed);
        header->resizeSection(1, 300);
        header->setSectionResizeMode(2, QHeaderView::Stretch);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Puts the amount heading above its right-aligned figures, overriding the left alignment
        // set for the whole header.
        previewModel_->setHeaderData(2, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter),
                                     Qt::TextAlignmentRole);
    }
    importButton_->setText(qs(importButtonText(rows.size())));
    updateEnabled();
}

// A preview needs an account and either a file or some visible text; an import needs only
// previewed rows. Called on account changes and at the end of showPreview(), which the textChanged
// handler runs.
void StatementImportDialog::updateEnabled() {
    // Searching for the first visible character instead of copying the text
    // keeps typing into a pasted export of many megabytes quick.
    static const QRegularExpression kVisible(QStringLiteral("\\S"));
    // find returns a null cursor when nothing matches, so a paste of only spaces and line breaks
    // counts as no text.
    const bool hasText =
        !paste_->document()->isEmpty() && !paste_->document()->find(kVisible).isNull();
    previewButton_->setEnabled((file_ || hasText) && !accountId_.empty());
    importButton_->setEnabled(!preview_.rows.empty());
}

}  // namespace saldovyn
