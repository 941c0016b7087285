/*
 * Turns the finance document into a forecast view and keeps it current. Both load and a change
 * reported by GoalsPanel go through showDocument, which stores the document, computes the forecast
 * from it and renders; buildContent then lays out the widgets from those two members. A new
 * horizon or colour scheme takes a shorter path: rebuildChart replaces the chart alone, using the
 * document and forecast already held. Because horizon_ lives outside the content, the choice
 * survives a rebuild.
 */
#include "networth/ForecastView.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "client/FinanceStore.h"
#include "networth/GoalsPanel.h"
#include "networth/OverviewCards.h"
#include "text/money.h"
#include "widgets/Charts.h"
#include "widgets/Console.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"
#include "widgets/WrapGrid.h"

namespace saldovyn {

using theme::Colour;

namespace {

constexpr int kForecastChartHeight = 300;
// Stands for a missing value in a chart series, so that the series keep one entry per point and
// stay aligned with the x positions.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Indexed by card position, so the list must hold a name for each card the forecast gives.
const char* const kCardNames[] = {"forecastCard1", "forecastCard5", "forecastCard10"};

// Whole years by integer division: 60 gives "5 år", while 18 would give "1 år". Horizons should be
// multiples of 12.
QString horizonText(int months) { return QString::number(months / 12) + QStringLiteral(" år"); }

}  // namespace

// The constructor loads nothing. A scheme change before there is a chart is harmless, since
// rebuildChart returns when it has no chart box.
ForecastView::ForecastView(const ViewContext& ctx, QWidget* parent)
    : LoadingView(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("forecast"));
    // The cards' look, also where the view stands on its own.
    theme::applyStyle(this, theme::Sheet::Overview);
    // The chart's lines carry the colours of the look it was built in.
    theme::onSchemeChange(this, [this] { rebuildChart(); });
}

// A failed read is logged and the view then shows an empty document in place of the old one.
void ForecastView::load() {
    auto document = loadFinanceDataStrict(ctx_.store());
    if (!document) logFailure("Failed to load data:", document.error());
    showDocument(document ? *document : FinanceData{});
}

// The order matters: buildContent reads both data_ and forecast_, so they must belong to the same
// document before render is called.
void ForecastView::showDocument(const FinanceData& document) {
    data_ = document;
    forecast_ = computeForecast(data_);
    render();
}

QWidget* ForecastView::buildContent() {
    // Cleared first because the branch for too few records returns without making them; setHorizon
    // and rebuildChart take null to mean there is nothing to update. horizons_ is a plain pointer
    // and would not clear itself when its group is destroyed.
    chart_ = nullptr;
    chartBox_ = nullptr;
    horizons_ = nullptr;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(16);
    auto* goals = new GoalsPanel(ctx_, data_, forecast_);
    // The panel hands over the whole document as written, so a goal change is shown without
    // another read.
    connect(goals, &GoalsPanel::changed, this, &ForecastView::showDocument);
    // Goals can be edited without a forecast too, so the panel is added in both branches.
    if (!forecast_.enough) {
        auto* notice = makeLabel(qs(forecast_.notice));
        notice->setObjectName(QStringLiteral("forecastNotice"));
        column->addWidget(notice);
        column->addWidget(goals);
        column->addStretch();
        return content;
    }

    auto* cardsHost = new QWidget;
    cardsHost->setObjectName(QStringLiteral("forecastCards"));
    auto* cards = new WrapGrid(220, 16, cardsHost);
    for (std::size_t i = 0; i < forecast_.cards.size(); ++i) {
        auto* card = new OverviewCardWidget(forecast_.cards[i]);
        card->setObjectName(QString::fromLatin1(kCardNames[i]));
        cards->addWidget(card);
    }
    column->addWidget(cardsHost);

    auto* basis = makeLabel(qs(forecast_.basis));
    basis->setObjectName(QStringLiteral("forecastBasis"));
    column->addWidget(basis);

    if (!forecast_.milestones.empty()) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("milestones"));
        theme::setRole(box, Role::Panel);
        box->setAccessibleName(QStringLiteral("Milstolpar"));
        auto* list = new QVBoxLayout(box);
        list->setContentsMargins(16, 12, 16, 12);
        list->setSpacing(6);
        auto* title = makeLabel(QStringLiteral("Milstolpar"), Role::CardLabel);
        list->addWidget(title);
        for (std::size_t i = 0; i < forecast_.milestones.size(); ++i) {
            auto* line = makeLabel(qs(forecast_.milestones[i]));
            line->setObjectName(QStringLiteral("milestone%1").arg(i));
            line->setWordWrap(true);
            list->addWidget(line);
        }
        column->addWidget(box);
    }
    column->addWidget(goals);

    chartBox_ = new QFrame;
    chartBox_->setObjectName(QStringLiteral("forecastChartBox"));
    theme::setRole(chartBox_, Role::Panel);
    auto* boxLayout = new QVBoxLayout(chartBox_);
    boxLayout->setContentsMargins(10, 10, 10, 6);
    boxLayout->setSpacing(8);
    boxLayout->addWidget(buildHorizonChoice(), 0, Qt::AlignRight);
    column->addWidget(chartBox_);
    column->addStretch();
    // Needs chartBox_ and its layout in place, and adds the chart below the horizon buttons.
    rebuildChart();
    return content;
}

QWidget* ForecastView::buildHorizonChoice() {
    // A group of radio buttons: screen readers announce the group and which
    // horizon is chosen; Tab reaches the group and the arrow keys choose.
    auto* group = new QGroupBox;
    group->setObjectName(QStringLiteral("horizonChoice"));
    group->setAccessibleName(QStringLiteral("Horisont"));
    group->setFlat(true);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    horizons_ = new QButtonGroup(group);
    for (int months : kForecastHorizons) {
        auto* button = new QRadioButton(horizonText(months));
        button->setObjectName(QStringLiteral("horizon%1").arg(months));
        theme::setRole(button, Role::Segment);
        // The buttons are checked before the signal is connected, so building the row does not
        // call setHorizon.
        button->setChecked(months == horizon_);
        horizons_->addButton(button, months);
        row->addWidget(button);
    }
    // Switching toggles two buttons, the old one off and the new one on; reacting to the checked
    // one alone gives a single change.
    connect(horizons_, &QButtonGroup::idToggled, this, [this](int months, bool checked) {
        if (checked) setHorizon(months);
    });
    return group;
}

void ForecastView::setHorizon(int months) {
    if (months == horizon_) return;
    // Set before the button is checked: setChecked emits idToggled, which calls setHorizon again,
    // and the equality test above ends that inner call. Going from 60 to 120 in code thus rebuilds
    // the chart once, and a click on the button takes the same path.
    horizon_ = months;
    if (horizons_) {
        if (QAbstractButton* button = horizons_->button(months)) button->setChecked(true);
    }
    rebuildChart();
}

void ForecastView::rebuildChart() {
    if (!chartBox_) return;
    // Read before the old chart is hidden, because hiding a widget takes its focus away.
    const bool hadFocus = chart_ && chart_->hasFocus();
    // deleteLater leaves the old chart alive until control returns to the event loop, so it is
    // taken out of the layout and hidden now; otherwise it would show beside its replacement.
    if (chart_) {
        chartBox_->layout()->removeWidget(chart_);
        chart_->hide();
        chart_->deleteLater();
    }

    const std::vector<ForecastChartPoint> points = forecastChart(forecast_, horizon_);
    LineChartOptions options;
    ChartLine history{QStringLiteral("Historik"), theme::colour(Colour::Primary), {}};
    ChartLine expected{
        QStringLiteral("Förväntat"), theme::colour(Colour::Primary), {}, Qt::DashLine, false};
    QColor shade = theme::colour(Colour::Primary);
    // Alpha runs from 0 to 255, so 48 is about 19 % opaque and the lines stay readable through the
    // band.
    shade.setAlpha(48);
    ChartBand band{QStringLiteral("80 %"), shade, {}, {}};
    // Every point adds one entry to each list, with kNone where it has no history, expectation or
    // range. Skipping an entry would shift the later values to the wrong month.
    for (const ForecastChartPoint& p : points) {
        options.xPositions.push_back(p.x);
        options.xLabels << qs(p.axisLabel);
        options.hoverTexts << qs(p.hoverText);
        history.values.push_back(p.history.value_or(kNone));
        expected.values.push_back(p.expected.value_or(kNone));
        band.low.push_back(p.range ? p.range->low : kNone);
        band.high.push_back(p.range ? p.range->high : kNone);
    }
    options.lines = {std::move(history), std::move(expected)};
    // The chart's axis is net worth, so a goal that counts a single account has no place on it.
    for (const Goal& goal : data_.goals) {
        if (!goal.countsNetWorth()) continue;
        // A level line: the target is repeated for each point, so a target of 500 000 over 20
        // points becomes 20 equal values.
        options.lines.push_back(
            ChartLine{QStringLiteral("Mål: ") + qs(goal.name), theme::colour(Colour::Asset),
                      std::vector<double>(points.size(), goal.target), Qt::DashDotLine, false});
    }
    options.bands = {std::move(band)};
    options.axisText = [](double v) { return qs(formatMoneyShort(v)); };
    options.lineWidth = 3;
    options.maxXLabels = 7;
    // The accessible description below promises the arrow keys, so the two must change together.
    options.keyboard = true;

    chart_ = makeLineChart(std::move(options), chartBox_);
    chart_->setObjectName(QStringLiteral("forecastChart"));
    chart_->setAccessibleName(QStringLiteral("Prognosdiagram"));
    QString description =
        QStringLiteral("Historik och förväntad nettoförmögenhet om %1 med 80 %-intervall. ")
            .arg(horizonText(horizon_));
    // Repeats the goal lines in words for screen readers, with the same selection as the drawn
    // lines.
    for (const Goal& goal : data_.goals)
        if (goal.countsNetWorth())
            description +=
                QStringLiteral("Mål %1: %2. ").arg(qs(goal.name), qs(formatMoney(goal.target)));
    chart_->setAccessibleDescription(description +
                                     QStringLiteral("Piltangenterna visar månad för månad."));
    chart_->setFixedHeight(kForecastChartHeight);
    chart_->setMinimumWidth(380);
    chartBox_->layout()->addWidget(chart_);
    // Gives focus back to the new chart, so a keyboard user does not lose their place when a
    // scheme change replaces it.
    if (hadFocus) chart_->setFocus(Qt::OtherFocusReason);
}

}  // namespace saldovyn
