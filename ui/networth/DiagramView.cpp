/*
 * Draws net worth, assets and liabilities as three line charts in a wrapping grid. load() turns
 * the stored document into points_, and buildContent() makes the charts from those points, or a
 * short text when there are none. Because points_ is kept, a change of colour scheme can rebuild
 * the charts without reading the document again.
 */
#include "networth/DiagramView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "client/FinanceStore.h"
#include "text/money.h"
#include "widgets/Charts.h"
#include "widgets/Console.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"
#include "widgets/WrapGrid.h"

namespace saldovyn {

using theme::Colour;

namespace {

// The least width of a box in the grid, including the box's own margins; the chart inside gets 20
// less.
constexpr int kMinChartWidth = 400;
constexpr int kChartHeight = 300;

}  // namespace

DiagramView::DiagramView(const ViewContext& ctx, QWidget* parent) : LoadingView(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("diagram"));
    // The charts' lines carry the colours of the look they were built in.
    theme::onSchemeChange(this, [this] {
        // Skipped while loading, as load() renders by itself once the points are there.
        if (!isLoading()) render();
    });
}

void DiagramView::load() {
    auto document = loadFinanceDataStrict(ctx_.store());
    if (!document) logFailure("Failed to load data:", document.error());
    // points_ is replaced on failure too, so figures from an earlier load do not stay on the page.
    points_ = document ? chartPoints(*document) : std::vector<ChartPoint>{};
    render();
}

QWidget* DiagramView::buildContent() {
    // Pointers from an earlier build must not be handed out by charts(), also when there are no
    // points and the function returns early.
    charts_.clear();
    auto* content = new QWidget;
    if (points_.empty()) {
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 8, 0, 0);
        column->addWidget(makeHeading(QStringLiteral("Diagram")));
        auto* text = makeLabel(
            QStringLiteral(
                "Inga månadskollar ännu. Skapa din första månadskoll för att se diagram."),
            Role::Muted);
        text->setObjectName(QStringLiteral("noRecordsText"));
        column->addWidget(text);
        column->addStretch();
        return content;
    }

    QStringList dates;
    std::vector<double> net, assets, liabilities;
    // One label and one value per series are added for each point, so the same index means the
    // same date in all the lists.
    for (const ChartPoint& p : points_) {
        dates << qs(p.date);
        net.push_back(p.netWorth);
        assets.push_back(p.assets);
        liabilities.push_back(p.liabilities);
    }
    struct Spec {
        const char* name;
        QString title;
        QColor colour;
        std::vector<double> values;
    };
    // The vectors are moved from here and must not be read further down.
    const Spec specs[] = {
        {"netChart", QStringLiteral("Netto"), theme::colour(Colour::Primary), std::move(net)},
        {"assetsChart", QStringLiteral("Tillgångar"), theme::colour(Colour::Asset),
         std::move(assets)},
        {"liabilitiesChart", QStringLiteral("Skulder"), theme::colour(Colour::Danger),
         std::move(liabilities)},
    };

    auto* grid = new WrapGrid(kMinChartWidth, 20, content);
    grid->setContentsMargins(0, 4, 0, 0);
    for (const Spec& spec : specs) {
        LineChartOptions options;
        options.xLabels = dates;
        options.lines.push_back({spec.title, spec.colour, spec.values});
        // The axis gets the short form of an amount, a single value the full one.
        options.axisText = [](double v) { return qs(formatMoneyShort(v)); };
        options.valueText = [](double v) { return qs(formatMoney(v)); };
        options.lineWidth = 3;
        options.maxXLabels = 6;

        auto* box = new QFrame;
        box->setObjectName(QString::fromLatin1(spec.name) + QStringLiteral("Box"));
        theme::setRole(box, Role::Panel);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(10, 10, 10, 6);
        auto* chart = makeLineChart(std::move(options), box);
        chart->setObjectName(QString::fromLatin1(spec.name));
        chart->setFixedHeight(kChartHeight);
        // The box adds 10 on the left and 10 on the right, so 380 for the chart makes up the 400
        // the grid is given.
        chart->setMinimumWidth(kMinChartWidth - 20);
        boxLayout->addWidget(chart);
        grid->addWidget(box);
        charts_.push_back(chart);
    }
    return content;
}

}  // namespace saldovyn
