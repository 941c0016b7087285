#include "transactions/TransactionSummaryView.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>
#include <QtMath>
#include <cmath>

#include "text/money.h"
#include "transactions/months.h"
#include "transactions/summary_figures.h"
#include "transactions/transaction_wording.h"
#include "widgets/ChartStyle.h"
#include "widgets/Console.h"
#include "widgets/LineChart.h"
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

// A pie of outer radius 80 px whatever the plot area's size, its slices
// labelled just outside the rim without connector lines (Qt's own outside
// labels always draw one).
class PieView : public QChartView {
public:
    PieView(QChart* chart, QPieSeries* series) : QChartView(chart), series_(series) {
        for (QPieSlice* slice : series_->slices()) {
            auto* label = new QGraphicsSimpleTextItem(slice->label(), chart);
            label->setBrush(theme::colour(Colour::InkBody));
            label->setFont(chart::smallFont());
            labels_ << label;
        }
        connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF& plot) { place(plot); });
    }

private:
    void place(const QRectF& plot) {
        const double side = std::min(plot.width(), plot.height());
        if (side <= 0) return;
        series_->setPieSize(std::min(1.0, 2.0 * kPieRadius / side));
        const QPointF centre = plot.center();
        const double radius = kPieRadius + 6;
        for (qsizetype i = 0; i < labels_.size(); ++i) {
            const QPieSlice* slice = series_->slices().at(i);
            const double angle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
            const QPointF at =
                centre + QPointF(std::sin(angle) * radius, -std::cos(angle) * radius);
            const QRectF box = labels_[i]->boundingRect();
            const double x = std::sin(angle) >= -0.05 ? at.x() : at.x() - box.width();
            labels_[i]->setPos(x, at.y() - box.height() / 2);
        }
    }

    QPieSeries* series_;
    QList<QGraphicsSimpleTextItem*> labels_;
};

QWidget* piePanel(const QString& title, const std::vector<PieSlice>& slices, theme::Series colours,
                  const QString& name) {
    auto* panel = new Panel(title);
    panel->setObjectName(name);
    auto* series = new QPieSeries;
    QStringList described;
    for (size_t i = 0; i < slices.size(); ++i) {
        auto* slice = series->append(qs(pieSliceLabel(slices[i], slices)), slices[i].value);
        slice->setColor(theme::colour(theme::seriesColour(colours, i)));
        slice->setBorderColor(theme::colour(Colour::Surface));
        described << slice->label();
    }
    auto* chart = new QChart;
    chart::styleChart(chart);
    chart->addSeries(series);
    chart->legend()->hide();
    auto* view = new PieView(chart, series);
    view->setObjectName(name + QStringLiteral("Chart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(kPieHeight);
    view->setAccessibleName(title);
    view->setAccessibleDescription(described.join(QStringLiteral(", ")));
    auto* tooltip = new chart::Tooltip(view);
    for (size_t i = 0; i < slices.size(); ++i) {
        QPieSlice* slice = series->slices().at(qsizetype(i));
        const QString text =
            qs(slices[i].label) + QStringLiteral(": ") + qs(formatMoney(slices[i].value));
        QObject::connect(slice, &QPieSlice::hovered, view, [view, tooltip, text](bool on) {
            if (!on) {
                tooltip->hide();
                return;
            }
            tooltip->showAt(text, view->mapFromGlobal(QCursor::pos()));
        });
    }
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
    auto* chart = new LineChart(std::move(options));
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
