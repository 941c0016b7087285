#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "doubles/built_chart_plugin.h"
#include "text/money.h"
#include "widgets/ChartPlugin.h"
#include "widgets/Charts.h"
#include "widgets/MonotoneCurve.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

std::vector<CurvePoint> points(const std::vector<double>& ys) {
    std::vector<CurvePoint> result;
    for (std::size_t i = 0; i < ys.size(); ++i) result.push_back({double(i), ys[i]});
    return result;
}

// Every sample between two points stays within their range: no overshoot, no
// bump on a flat stretch, no dip before a jump.
TEST(MonotoneCurve, NeverLeavesTheRangeOfASegment) {
    const std::vector<std::vector<double>> cases = {
        {0, 0, 0, 100, 100, 100},     // flat, jump, flat
        {10, 11, 12, 1000, 1001},     // steep step after a gentle rise
        {5, -3, 8, -20, 40, 40, -1},  // zigzag with a plateau
        {1e6, 9e5, 9e5, 1.2e6},       // net-worth sized values
        {1, 2},                       // one segment
    };
    for (const auto& ys : cases) {
        const auto input = points(ys);
        const auto samples = sampleMonotoneCurve(input, 10);
        ASSERT_EQ(samples.size(), (input.size() - 1) * 10 + 1);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::size_t segment = std::min(i / 10, input.size() - 2);
            const double lo = std::min(ys[segment], ys[segment + 1]);
            const double hi = std::max(ys[segment], ys[segment + 1]);
            EXPECT_GE(samples[i].y, lo) << "case of " << ys.size() << " sample " << i;
            EXPECT_LE(samples[i].y, hi) << "case of " << ys.size() << " sample " << i;
            if (i % 10 == 0) {
                EXPECT_EQ(samples[i].y, ys[i / 10]);  // passes through the points
            }
        }
        // Within a rising or falling segment the samples move one way only.
        for (std::size_t i = 1; i < samples.size(); ++i) {
            const std::size_t segment = std::min((i - 1) / 10, input.size() - 2);
            const double direction = ys[segment + 1] - ys[segment];
            const double step = samples[i].y - samples[i - 1].y;
            EXPECT_GE(step * direction, -1e-9) << "sample " << i;
        }
    }
    EXPECT_EQ(sampleMonotoneCurve(points({7}), 10).size(), 1u);
    EXPECT_TRUE(sampleMonotoneCurve({}, 10).empty());
}

TEST(AxisTicks, CoverTheRangeWithDistinctLabels) {
    const auto text = [](double v) { return QString::fromStdString(formatMoneyShort(v)); };
    struct Case {
        double min, max;
    } const cases[] = {{0, 1'234'567}, {1'000'000, 1'020'000}, {-2'500, 900}, {500, 500}, {0, 0}};
    for (const Case& c : cases) {
        const auto ticks = axisTicks(c.min, c.max, text);
        ASSERT_GE(ticks.size(), 2u) << c.min << ".." << c.max;
        EXPECT_LE(ticks.front(), c.min);
        EXPECT_GE(ticks.back(), c.max);
        EXPECT_LE(ticks.size(), 12u);
        QStringList labels;
        for (double v : ticks) labels << text(v);
        labels.removeDuplicates();
        EXPECT_EQ(labels.size(), static_cast<qsizetype>(ticks.size())) << c.min << ".." << c.max;
    }
}

LineChartOptions threePoints() {
    LineChartOptions options;
    options.xLabels = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar")};
    options.lines.push_back({QStringLiteral("Netto"), Qt::blue, {1, 2, 3}});
    options.keyboard = true;
    return options;
}

QString noticeOf(const QWidget& chart) {
    const auto* notice = chart.findChild<QLabel*>(QStringLiteral("chartMissing"));
    if (!notice && chart.objectName() == QStringLiteral("chartMissing"))
        notice = static_cast<const QLabel*>(&chart);
    return notice ? notice->text() : QString();
}

// The charts come from a plugin loaded with the first one. Without it (no
// file, or a file that is no library) every chart says so in its place and
// the view around it works on; the plugin of the build tree draws them.
TEST(ChartPlugin, AMissingOrBrokenPluginLeavesANoticeWhereTheChartWouldBe) {
    QTemporaryDir missing;
    QTemporaryDir broken;
    QFile junk(broken.filePath(QString::fromLatin1(kChartPluginFile)));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    struct Case {
        const char* name;
        QString folder;
        const char* error;
    } const cases[] = {{"missing", missing.path(), "not found: "},
                       {"broken", broken.path(), "cannot load "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(loadChartPlugin({c.folder}).error.startsWith(QString::fromLatin1(c.error)))
            << loadChartPlugin({c.folder}).error.toStdString();
        setChartPluginFolders({c.folder});
        const std::unique_ptr<LineChart> line(makeLineChart(threePoints()));
        EXPECT_EQ(noticeOf(*line), chartMissingText());
        EXPECT_EQ(line->pointCount(), 0);
        line->setHoveredIndex(1);
        EXPECT_EQ(line->hoveredIndex(), -1);
        EXPECT_EQ(line->tooltipText(), QString());
        const std::unique_ptr<QWidget> pie(
            makePieChart({{{QStringLiteral("Mat"), 1.0, Qt::red, QStringLiteral("Mat: 1 kr")}}}));
        EXPECT_EQ(noticeOf(*pie), chartMissingText());
    }

    test::useBuiltChartPlugin();
    ASSERT_NE(chartPlugin(), nullptr);
    const std::unique_ptr<LineChart> line(makeLineChart(threePoints()));
    EXPECT_EQ(noticeOf(*line), QString());
    EXPECT_EQ(line->pointCount(), 3);
    line->setHoveredIndex(2);
    EXPECT_EQ(line->tooltipText(), QStringLiteral("mar\n3"));
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
