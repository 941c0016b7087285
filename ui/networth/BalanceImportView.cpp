#include "networth/BalanceImportView.h"

#include <QButtonGroup>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "client/FinanceStore.h"
#include "widgets/Accessibility.h"
#include "widgets/Console.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

QFont monospaceFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    return font;
}

QLabel* example(const QString& text, const char* name) {
    auto* block = makeLabel(text, Role::Mono);
    block->setObjectName(QString::fromLatin1(name));
    block->setWordWrap(false);
    block->setTextInteractionFlags(Qt::TextSelectableByMouse);
    block->setFont(monospaceFont());
    return block;
}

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
    group->addButton(first, 0);
    group->addButton(second, 1);
    return {first, second};
}

// Cells with room on both sides, so dates and amounts do not touch the grid.
class PaddedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kPadding = 10;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem inner(option);
        inner.rect.adjust(kPadding, 0, -kPadding, 0);
        QStyledItemDelegate::paint(painter, inner, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * kPadding, 0);
    }
};

}  // namespace

void ImportPreviewModel::setTable(ImportPreviewTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(table_.rows.size()) + (hasMoreRowsLine() ? 1 : 0);
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.headers.size());
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    if (row >= table_.rows.size()) {  // the line that counts the rows left out
        switch (role) {
            case Qt::DisplayRole:
            case Qt::AccessibleTextRole:
                return column == 0 ? qs(table_.moreRowsText) : QVariant();
            case Qt::TextAlignmentRole:
                return int(Qt::AlignCenter);
            case Qt::FontRole: {
                QFont font;
                font.setItalic(true);
                return font;
            }
            case Qt::ForegroundRole:
                return theme::colour(theme::Colour::Muted);
            default:
                return {};
        }
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return qs(table_.rows[row][column]);
        case Qt::TextAlignmentRole:
            return int((column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        case Qt::FontRole:
            if (column > 0) return monospaceFont();
            return {};
        default:
            return {};
    }
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(table_.headers.size()))
        return {};
    if (role == Qt::DisplayRole) return qs(table_.headers[static_cast<std::size_t>(section)]);
    if (role == Qt::TextAlignmentRole)
        return int((section == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    return {};
}

BalanceImportView::BalanceImportView(const ViewContext& ctx, QWidget* parent)
    : LoadingView(parent), ctx_(ctx) {
    theme::applyStyle(this, theme::Sheet::BalanceImport);
}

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
    column->addWidget(makeHeading(QStringLiteral("Importera från kalkylblad")));
    column->addWidget(instructions());

    auto* caption =
        makeLabel(QStringLiteral("Klistra in data (TSV eller CSV):"), Role::SectionTitle);
    column->addWidget(caption);
    editor_ = new QPlainTextEdit;
    editor_->setObjectName(QStringLiteral("importText"));
    editor_->setFont(monospaceFont());
    editor_->setPlaceholderText(
        QStringLiteral("Klistra in data från Excel/Google Sheets här (TSV eller CSV)..."));
    editor_->setAccessibleName(QStringLiteral("Klistra in data (TSV eller CSV)"));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the field; pasted tabs are kept.
    editor_->setTabChangesFocus(true);
    // Wide enough tab stops that pasted columns line up under their names.
    editor_->setTabStopDistance(QFontMetricsF(editor_->font()).horizontalAdvance(QLatin1Char('0')) *
                                12);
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
    previewTable_->setTabKeyNavigation(false);
    previewTable_->setWordWrap(false);
    previewTable_->horizontalHeader()->setStretchLastSection(false);
    previewTable_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    previewTable_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    preview->addWidget(previewTable_);
    summary_ = makeLabel(QString(), Role::Body);
    summary_->setObjectName(QStringLiteral("importSummary"));
    preview->addWidget(summary_);
    choicesSlot_ = new QVBoxLayout;
    choicesSlot_->setContentsMargins(0, 0, 0, 0);
    preview->addLayout(choicesSlot_);
    previewSection_->hide();
    column->addWidget(previewSection_);

    clearButton_ = makeButton(QStringLiteral("Rensa"), Role::Secondary);
    clearButton_->setObjectName(QStringLiteral("clearImportButton"));
    importButton_ = makeButton(QStringLiteral("Importera"), Role::Success);
    importButton_->setObjectName(QStringLiteral("importButton"));
    connect(clearButton_, &QPushButton::clicked, editor_, &QPlainTextEdit::clear);
    connect(importButton_, &QPushButton::clicked, this, &BalanceImportView::import);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(clearButton_);
    buttons->addWidget(importButton_);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();

    connect(editor_, &QPlainTextEdit::textChanged, this, &BalanceImportView::parse);
    choicesBox_ = nullptr;
    table_.reset();
    preview_.reset();
    error_.clear();
    choices_.clear();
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

void BalanceImportView::parse() {
    const std::string text = ss(editor_->toPlainText());
    ImportParseResult result = parseImportText(text);
    table_ = std::move(result.table);
    error_ = qs(result.error);
    if (table_) {
        preview_ = previewImport(*table_, data_);
        // Every change of the text starts the choices afresh.
        choices_ = defaultTypeChoices(*preview_);
    } else {
        preview_.reset();
        choices_.clear();
    }
    showResult();
}

void BalanceImportView::showResult() {
    const bool newError = !error_.isEmpty() && errorBox_->text() != error_;
    errorBox_->setText(error_);
    errorBox_->setVisible(!error_.isEmpty());
    if (newError) {
        QAccessibleEvent alert(errorBox_, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }

    const bool showPreview = table_ && preview_ && error_.isEmpty();
    if (showPreview) {
        model_->setTable(importPreviewTable(*table_));
        previewTable_->clearSpans();
        if (model_->hasMoreRowsLine())
            previewTable_->setSpan(model_->rowCount() - 1, 0, 1, model_->columnCount());
        previewTable_->resizeColumnsToContents();
        for (int c = 0; c < model_->columnCount(); ++c)
            previewTable_->setColumnWidth(c, std::max(previewTable_->columnWidth(c), 90));
        previewTable_->resizeRowsToContents();
        int height = previewTable_->horizontalHeader()->sizeHint().height() +
                     2 * previewTable_->frameWidth();
        for (int r = 0; r < model_->rowCount(); ++r) height += previewTable_->rowHeight(r);
        const bool wide = previewTable_->horizontalHeader()->length() >
                          previewTable_->width() - 2 * previewTable_->frameWidth();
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
        model_->setTable({});
    }
    previewSection_->setVisible(showPreview);

    const std::vector<std::string> names =
        showPreview ? newAccountNames() : std::vector<std::string>{};
    if (choicesBox_ && names == choiceNames_) {
        // Same names as before (the usual case while typing): only the
        // choices start afresh, without building a line per name again.
        for (const ChoiceWidgets& w : choiceWidgets_) {
            w.asset->setChecked(true);
            w.cash->setChecked(true);
            w.subtypeRow->setVisible(true);
        }
    } else {
        if (choicesBox_) {
            choicesSlot_->removeWidget(choicesBox_);
            choicesBox_->hide();
            choicesBox_->deleteLater();
            choicesBox_ = nullptr;
        }
        choiceWidgets_.clear();
        choiceNames_ = names;
        if (!names.empty()) {
            choicesBox_ = typeChoices(names);
            choicesSlot_->addWidget(choicesBox_);
        }
    }

    clearButton_->setEnabled(!editor_->document()->isEmpty());
    importButton_->setEnabled(table_.has_value() && error_.isEmpty());
}

std::vector<std::string> BalanceImportView::newAccountNames() const {
    // A name standing twice in the header makes one account: one line for it.
    std::vector<std::string> names;
    std::set<std::string_view> seen;
    for (const std::string& name : preview_->newAccounts)
        if (seen.insert(name).second) names.push_back(name);
    return names;
}

QWidget* BalanceImportView::typeChoices(const std::vector<std::string>& names) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("typeChoices"));
    auto* body = new QVBoxLayout(frame);
    body->setContentsMargins(16, 12, 16, 14);
    body->setSpacing(8);
    body->addWidget(makeLabel(QStringLiteral("Välj kontotyp för nya konton:"), Role::SectionTitle));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    int row = 0;
    for (const std::string& name : names) {
        const QString label = qs(name);
        grid->addWidget(makeLabel(label + QLatin1Char(':'), Role::Body, frame), row, 0);

        auto* type = new QButtonGroup(frame);
        const auto [asset, liability] =
            choicePair(type, frame, {QStringLiteral("Tillgång"), QStringLiteral("Skuld")},
                       {QStringLiteral("choiceAsset:"), QStringLiteral("choiceLiability:")}, label);

        auto* subtypeRow = new QWidget(frame);
        auto* subtypeLayout = new QHBoxLayout(subtypeRow);
        subtypeLayout->setContentsMargins(0, 0, 0, 0);
        subtypeLayout->setSpacing(12);
        auto* subtype = new QButtonGroup(subtypeRow);
        const auto [cash, equity] = choicePair(
            subtype, subtypeRow, {QStringLiteral("Kontanter"), QStringLiteral("Värdepapper")},
            {QStringLiteral("choiceCash:"), QStringLiteral("choiceEquity:")}, label);
        subtypeLayout->addWidget(cash);
        subtypeLayout->addWidget(equity);

        const AccountTypeChoice& choice = choices_[name];
        (choice.type == "liability" ? liability : asset)->setChecked(true);
        (choice.subtype == "equity" ? equity : cash)->setChecked(true);
        subtypeRow->setVisible(choice.type != "liability");

        connect(type, &QButtonGroup::idToggled, this, [this, name, subtypeRow](int id, bool on) {
            if (!on) return;
            choices_[name].type = id == kLiabilityChoice ? "liability" : "asset";
            subtypeRow->setVisible(id != kLiabilityChoice);
        });
        connect(subtype, &QButtonGroup::idToggled, this, [this, name](int id, bool on) {
            if (on) choices_[name].subtype = id == kEquityChoice ? "equity" : "cash";
        });

        choiceWidgets_.push_back({asset, cash, subtypeRow});
        grid->addWidget(asset, row, 1);
        grid->addWidget(liability, row, 2);
        grid->addWidget(subtypeRow, row, 3);
        ++row;
    }
    grid->setColumnStretch(4, 1);
    body->addLayout(grid);
    return frame;
}

void BalanceImportView::import() {
    if (!table_ || !preview_ || !error_.isEmpty()) return;
    const Status imported = importBalances(ctx_.store(), *table_, choices_);
    if (!imported) {
        logFailure("Failed to import:", imported.error());
        ctx_.dialogs.notify(this, QStringLiteral("Kunde inte importera data"));
        return;
    }
    const QString message = qs(importSuccessMessage(*preview_));
    readDocument();
    editor_->clear();
    ctx_.dialogs.notify(this, message);
}

}  // namespace saldovyn
