#include "transactions/TransactionSummaryView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "text/money.h"
#include "transactions/months.h"
#include "transactions/summary_figures.h"
#include "transactions/transaction_wording.h"
#include "widgets/Charts.h"
#include "widgets/Console.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

using theme::Colour;

namespace {

constexpr int kChipsPerRow = 4;
constexpr int kPieHeight = 250;
constexpr int kPieRadius = 80;
constexpr int kTrendHeight = 300;

// `tone` picks the value's colour in the sheet: "asset", "danger", "primary" or "warning".
QWidget* card(const QString& label, double value, const char* tone, const QString& name) {
    auto* frame = new QFrame;
    frame->setObjectName(name);
    theme::setRole(frame, Role::Card);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(6);
    auto* title = makeLabel(label.toUpper(), Role::CardLabel, frame);
    setLetterSpacing(title, 0.5);
    layout->addWidget(title);
    auto* amount = makeLabel(qs(formatMoney(value)), Role::CardValue, frame);
    amount->setObjectName(name + QStringLiteral("Value"));
    amount->setProperty("tone", QString::fromLatin1(tone));
    layout->addWidget(amount);
    frame->setAccessibleName(label + QStringLiteral(": ") + amount->text());
    return frame;
}

QWidget* piePanel(const QString& title, const std::vector<PieSlice>& slices, theme::Series colours,
                  const QString& name) {
    auto* panel = new Panel(title);
    panel->setObjectName(name);
    PieChartOptions options;
    options.radius = kPieRadius;
    QStringList described;
    for (size_t i = 0; i < slices.size(); ++i) {
        const QString label = qs(pieSliceLabel(slices[i], slices));
        options.slices.push_back(
            {label, slices[i].value, theme::colour(theme::seriesColour(colours, i)),
             qs(slices[i].label) + QStringLiteral(": ") + qs(formatMoney(slices[i].value))});
        described << label;
    }
    QWidget* view = makePieChart(std::move(options));
    view->setObjectName(name + QStringLiteral("Chart"));
    view->setFixedHeight(kPieHeight);
    view->setAccessibleName(title);
    view->setAccessibleDescription(described.join(QStringLiteral(", ")));
    panel->body()->addWidget(view);
    return panel;
}

QWidget* trendPanel(const Trend& trend) {
    auto* panel = new Panel(QStringLiteral("Kategoriutveckling över tid"));
    panel->setObjectName(QStringLiteral("trendPanel"));
    LineChartOptions options;
    for (const TrendPoint& p : trend.points) {
        options.xLabels << qs(shortMonthName(p.month));
        options.hoverLabels << qs(formatMonth(p.month));
    }
    for (size_t c = 0; c < trend.categories.size(); ++c) {
        ChartLine line;
        line.name = qs(trend.categories[c].name);
        line.colour = theme::colour(theme::seriesColour(theme::Series::Trend, c));
        for (const TrendPoint& p : trend.points) line.values.push_back(p.values[c]);
        options.lines.push_back(std::move(line));
    }
    options.axisText = [](double v) { return qs(formatThousands(v)); };
    options.valueText = [](double v) { return qs(formatMoney(v)); };
    options.lineWidth = 2;
    options.fromZero = true;
    options.maxXLabels = 12;
    auto* chart = makeLineChart(std::move(options));
    chart->setObjectName(QStringLiteral("trendChart"));
    chart->setFixedHeight(kTrendHeight);
    panel->body()->addWidget(chart);
    return panel;
}

}  // namespace

TransactionSummaryView::TransactionSummaryView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("summaryTab"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
}

void TransactionSummaryView::showMonth(const std::vector<Transaction>& monthList,
                                       const std::vector<Transaction>& all,
                                       const std::vector<Category>& categories,
                                       const std::string& month) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    const TransactionSummary sums = summarizeTransactions(monthList);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(16);
    cards->addWidget(card(QStringLiteral("Inkomst"), sums.income, "asset", "incomeCard"));
    cards->addWidget(card(QStringLiteral("Utgift"), sums.expense, "danger", "expenseCard"));
    cards->addWidget(card(QStringLiteral("Sparande"), sums.savings,
                          sums.savings >= 0 ? "primary" : "warning", "savingsCard"));
    column->addLayout(cards);

    const std::vector<CategoryTotal> totals = categoryTotals(monthList, categories);
    if (!totals.empty()) {
        auto* chips = new Panel(QStringLiteral("Per kategori"));
        chips->setObjectName(QStringLiteral("perCategory"));
        auto* grid = new QGridLayout;
        grid->setSpacing(8);
        for (size_t i = 0; i < totals.size(); ++i) {
            const CategoryTotal& t = totals[i];
            const QString colour = t.amount >= 0 ? theme::colourName(Colour::AssetText)
                                                 : theme::colourName(Colour::DangerText);
            auto* chip =
                makeRichLabel(qs(t.categoryName).toHtmlEscaped() +
                                  QStringLiteral(" <b style=\"color:%1\">%2</b>")
                                      .arg(colour, qs(formatMoney(t.amount)).toHtmlEscaped()),
                              Role::Chip);
            chip->setObjectName(QStringLiteral("chip:") + qs(t.categoryId));
            chip->setWordWrap(false);
            chip->setAccessibleName(qs(t.categoryName) + QStringLiteral(" ") +
                                    qs(formatMoney(t.amount)));
            grid->addWidget(chip, int(i) / kChipsPerRow, int(i) % kChipsPerRow);
        }
        grid->setColumnStretch(kChipsPerRow, 1);
        chips->body()->addLayout(grid);
        column->addWidget(chips);

        const auto expense = expensePie(totals);
        const auto income = incomePie(totals);
        if (!expense.empty() || !income.empty()) {
            auto* pies = new QHBoxLayout;
            pies->setSpacing(16);
            if (!expense.empty()) {
                pies->addWidget(piePanel(QStringLiteral("Utgifter per kategori"), expense,
                                         theme::Series::Expense, "expensePie"),
                                1);
            }
            if (!income.empty()) {
                pies->addWidget(piePanel(QStringLiteral("Inkomster per kategori"), income,
                                         theme::Series::Income, "incomePie"),
                                1);
            }
            column->addLayout(pies);
        }
    }

    const Trend trend = computeTrend(all, categories, month);
    if (trend.drawn()) column->addWidget(trendPanel(trend));
    if (totals.empty()) {
        auto* none = makeLabel(qs(noCategorisedDataText(month)), Role::EmptyLine);
        none->setObjectName(QStringLiteral("noCategorisedData"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
    }

    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    layout_->addWidget(content_);
}

}  // namespace saldovyn
