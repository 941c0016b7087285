#include "transactions/TransactionSummaryView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QtMath>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

#include "networth/Money.h"
#include "shell/ChartPieces.h"
#include "shell/Console.h"
#include "shell/Theme.h"
#include "shell/Widgets.h"
#include "transactions/TransactionFigures.h"

namespace saldovyn {

namespace {

constexpr int kChipsPerRow = 4;
constexpr int kPieHeight = 250;
constexpr int kPieRadius = 80;
constexpr int kTrendHeight = 300;

QWidget* card(const QString& label, double value, const QColor& colour, const QString& name) {
    auto* frame = new QFrame;
    frame->setObjectName(name);
    theme::setRole(frame, "card");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(6);
    auto* title = makeLabel(label.toUpper(), "cardLabel", frame);
    setLetterSpacing(title, 0.5);
    layout->addWidget(title);
    auto* amount = makeLabel(qs(formatMoney(value)), "cardValue", frame);
    amount->setObjectName(name + QStringLiteral("Value"));
    amount->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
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
            label->setBrush(QColor(0x34, 0x3a, 0x40));
            QFont font = label->font();
            font.setPointSizeF(QFont().pointSizeF() * 0.875);
            label->setFont(font);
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
            const QPointF at = centre + QPointF(std::sin(angle) * radius, -std::cos(angle) * radius);
            const QRectF box = labels_[i]->boundingRect();
            const double x = std::sin(angle) >= -0.05 ? at.x() : at.x() - box.width();
            labels_[i]->setPos(x, at.y() - box.height() / 2);
        }
    }

    QPieSeries* series_;
    QList<QGraphicsSimpleTextItem*> labels_;
};

QWidget* piePanel(const QString& title, const std::vector<PieSlice>& slices, const QString& name) {
    auto* panel = new Panel(title);
    panel->setObjectName(name);
    auto* series = new QPieSeries;
    QStringList described;
    for (const PieSlice& s : slices) {
        auto* slice = series->append(qs(pieSliceLabel(s, slices)), s.value);
        slice->setColor(QColor(QString::fromLatin1(s.color.c_str())));
        slice->setBorderColor(Qt::white);
        described << slice->label();
    }
    auto* chart = new QChart;
    styleChart(chart);
    chart->addSeries(series);
    chart->legend()->hide();
    auto* view = new PieView(chart, series);
    view->setObjectName(name + QStringLiteral("Chart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(kPieHeight);
    view->setAccessibleName(title);
    view->setAccessibleDescription(described.join(QStringLiteral(", ")));
    auto* tooltip = new ChartTooltip(view);
    for (size_t i = 0; i < slices.size(); ++i) {
        QPieSlice* slice = series->slices().at(qsizetype(i));
        const QString text = qs(slices[i].label) + QStringLiteral(": ") + qs(formatMoney(slices[i].value));
        QObject::connect(slice, &QPieSlice::hovered, view, [view, tooltip, text](bool on) {
            if (!on) {
                tooltip->hide();
                return;
            }
            tooltip->showAt(view->mapFromGlobal(QCursor::pos()), {text});
        });
    }
    panel->body()->addWidget(view);
    return panel;
}

QWidget* trendPanel(const Trend& trend) {
    auto* panel = new Panel(QStringLiteral("Kategoriutveckling över tid"));
    panel->setObjectName(QStringLiteral("trendPanel"));
    auto* chart = new QChart;
    styleChart(chart);
    // Room for the last month's label at the right end of the axis.
    chart->setMargins(QMargins(4, 4, 18, 4));

    auto* xAxis = new QCategoryAxis;
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    double top = 0;
    for (size_t m = 0; m < trend.points.size(); ++m) {
        xAxis->append(qs(shortMonthName(trend.points[m].month)), double(m));
        for (double v : trend.points[m].values) top = std::max(top, v);
    }
    xAxis->setRange(0, double(trend.points.size() - 1));
    styleAxis(xAxis);
    // The values are drawn in thousands so that the axis can read "12k".
    auto* yAxis = new QValueAxis;
    yAxis->setLabelFormat(QStringLiteral("%.0fk"));
    yAxis->setRange(0, std::max(1.0, top / 1000 * 1.1));
    yAxis->applyNiceNumbers();
    styleAxis(yAxis);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    auto* view = new QChartView(chart);
    view->setObjectName(QStringLiteral("trendChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(kTrendHeight);
    view->setAccessibleName(QStringLiteral("Kategoriutveckling över tid"));
    auto* tooltip = new ChartTooltip(view);

    QStringList described;
    for (size_t c = 0; c < trend.categories.size(); ++c) {
        const QColor colour(QString::fromLatin1(trend.categories[c].color.c_str()));
        QList<QPointF> points;
        for (size_t m = 0; m < trend.points.size(); ++m) {
            points << QPointF(double(m), trend.points[m].values[c] / 1000);
        }
        auto* line = new QLineSeries;
        line->setName(qs(trend.categories[c].name));
        line->setPen(QPen(colour, 2));
        line->append(monotoneCurve(points));
        auto* dots = new QScatterSeries;
        dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        dots->setMarkerSize(6);
        dots->setColor(colour);
        dots->setBorderColor(colour);
        dots->append(points);
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(dots)}) {
            chart->addSeries(s);
            s->attachAxis(xAxis);
            s->attachAxis(yAxis);
        }
        chart->legend()->markers(dots).front()->setVisible(false);
        QObject::connect(dots, &QScatterSeries::hovered, view,
                         [view, tooltip, dots, trend](const QPointF& point, bool on) {
                             const int m = int(std::lround(point.x()));
                             if (!on || m < 0 || size_t(m) >= trend.points.size()) {
                                 dots->clearPointsConfiguration(QXYSeries::PointConfiguration::Size);
                                 tooltip->hide();
                                 return;
                             }
                             dots->setPointConfiguration(m, QXYSeries::PointConfiguration::Size, 10);
                             QStringList lines{qs(formatMonth(trend.points[size_t(m)].month))};
                             for (size_t k = 0; k < trend.categories.size(); ++k) {
                                 lines << qs(trend.categories[k].name) + QStringLiteral(": ") +
                                              qs(formatMoney(trend.points[size_t(m)].values[k]));
                             }
                             tooltip->showAt(view->mapFromGlobal(QCursor::pos()), lines);
                         });
        described << qs(trend.categories[c].name);
    }
    view->setAccessibleDescription(described.join(QStringLiteral(", ")));
    panel->body()->addWidget(view);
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
    cards->addWidget(card(QStringLiteral("Inkomst"), sums.income, theme::kAsset, "incomeCard"));
    cards->addWidget(card(QStringLiteral("Utgift"), sums.expense, theme::kDanger, "expenseCard"));
    cards->addWidget(card(QStringLiteral("Sparande"), sums.savings,
                          sums.savings >= 0 ? theme::kPrimary : QColor(0xff, 0xc1, 0x07),
                          "savingsCard"));
    column->addLayout(cards);

    const std::vector<CategoryTotal> totals = categoryTotals(monthList, categories);
    if (!totals.empty()) {
        auto* chips = new Panel(QStringLiteral("Per kategori"));
        chips->setObjectName(QStringLiteral("perCategory"));
        auto* grid = new QGridLayout;
        grid->setSpacing(8);
        for (size_t i = 0; i < totals.size(); ++i) {
            const CategoryTotal& t = totals[i];
            const QString colour = t.amount >= 0 ? QStringLiteral("#28a745") : QStringLiteral("#dc3545");
            auto* chip = makeRichLabel(
                qs(t.categoryName).toHtmlEscaped() +
                    QStringLiteral(" <b style=\"color:%1\">%2</b>")
                        .arg(colour, qs(formatMoney(t.amount)).toHtmlEscaped()),
                "chip");
            chip->setObjectName(QStringLiteral("chip:") + qs(t.categoryId));
            chip->setWordWrap(false);
            chip->setAccessibleName(qs(t.categoryName) + QStringLiteral(" ") + qs(formatMoney(t.amount)));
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
                pies->addWidget(piePanel(QStringLiteral("Utgifter per kategori"), expense, "expensePie"), 1);
            }
            if (!income.empty()) {
                pies->addWidget(piePanel(QStringLiteral("Inkomster per kategori"), income, "incomePie"), 1);
            }
            column->addLayout(pies);
        }
    }

    const Trend trend = computeTrend(all, categories, month);
    if (trend.drawn()) column->addWidget(trendPanel(trend));
    if (totals.empty()) {
        auto* none = makeLabel(qs(noCategorisedDataText(month)), "emptyLine");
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
