/*
 * Makes the charts through the plugin, or puts a notice in their place when chartPlugin() gives
 * null, and computes the ticks of a value axis. The two make functions ask for the plugin at each
 * call and hand the options on unchanged. axisTicks() stands apart from them: niceStep() gives its
 * first step, and nextNiceStep() coarsens it until the labels differ.
 */
#include "widgets/Charts.h"

#include <QLabel>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "widgets/ChartPlugin.h"
#include "widgets/Theme.h"
#include "widgets/Widgets.h"

namespace saldovyn {

namespace {

// Rounds a positive step up to 1, 2, 5 or 10 times a power of ten: 46 has the magnitude 10 and
// becomes 50. The tolerance keeps a value a hair above 20 at 20.
double niceStep(double rough) {
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (rough <= factor * magnitude * (1 + 1e-9)) return factor * magnitude;
    }
    return 10.0 * magnitude;
}

double nextNiceStep(double step) {
    // The small addition guards against a logarithm just below a whole number: 1000 would
    // otherwise count as 10 times 100, and the same step would come back.
    const double magnitude = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double factor = step / magnitude;
    // The limits lie between the factors 1, 2 and 5, so rounding errors cannot pick the wrong one:
    // 20 becomes 50, and 50 becomes 100.
    if (factor < 1.5) return 2 * magnitude;
    if (factor < 3.5) return 5 * magnitude;
    return 10 * magnitude;
}

QLabel* missingNotice(QWidget* parent) {
    auto* notice = makeLabel(chartMissingText(), Role::Muted, parent);
    notice->setObjectName(QStringLiteral("chartMissing"));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    return notice;
}

// Stands where a line chart would: no points, the notice in the middle.
class MissingLineChart : public LineChart {
public:
    explicit MissingLineChart(QWidget* parent) : LineChart(parent) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);
        auto* layout = new QVBoxLayout(viewport());
        layout->addWidget(missingNotice(viewport()));
    }

    int pointCount() const override { return 0; }
    int hoveredIndex() const override { return -1; }
    void setHoveredIndex(int) override {}
    QString tooltipText() const override { return {}; }
    QStringList lineNames() const override { return {}; }
};

}  // namespace

QString chartMissingText() {
    return QStringLiteral(
        "Diagrammet kan inte visas: diagramtillägget saknas eller är skadat. "
        "Installera om Saldovyn.");
}

LineChart* makeLineChart(LineChartOptions options, QWidget* parent) {
    if (ChartPlugin* plugin = chartPlugin())
        return plugin->makeLineChart(std::move(options), parent);
    return new MissingLineChart(parent);
}

QWidget* makePieChart(PieChartOptions options, QWidget* parent) {
    if (ChartPlugin* plugin = chartPlugin())
        return plugin->makePieChart(std::move(options), parent);
    return missingNotice(parent);
}

std::vector<double> axisTicks(double min, double max, const std::function<QString(double)>& text) {
    if (!std::isfinite(min) || !std::isfinite(max)) return {0.0, 1.0};
    if (min > max) std::swap(min, max);
    // A flat range would give a step of zero, which has no logarithm. 100 to 100 is widened to 90
    // to 110, and 0 to 0 becomes −1 to 1.
    if (max - min < 1e-9) {
        const double pad = std::max(1.0, std::abs(max) * 0.1);
        min -= pad;
        max += pad;
    }
    double step = niceStep((max - min) / 5.0);
    for (int attempt = 0; attempt < 40; ++attempt, step = nextNiceStep(step)) {
        // The ends move outwards to whole steps: 0 to 230 with the step 50 gives 0 to 250. The
        // tolerances keep an end that already lies on a step from moving one further.
        const double first = std::floor(min / step + 1e-9) * step;
        const double last = std::ceil(max / step - 1e-9) * step;
        std::vector<double> ticks;
        // Half a step of slack keeps the last tick when the additions have drifted slightly above
        // it.
        for (double v = first; v <= last + step / 2; v += step) {
            ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
        }
        // With labels in whole numbers, 0 to 2 starts at the step 0.5, where two ticks share a
        // label; the next step, 1, gives 0, 1 and 2.
        QSet<QString> labels;
        bool distinct = true;
        for (double v : ticks) {
            const QString label = text ? text(v) : QString::number(v);
            if (labels.contains(label)) {
                distinct = false;
                break;
            }
            labels.insert(label);
        }
        if (distinct) return ticks;
    }
    return {min, max};
}

}  // namespace saldovyn
