#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <vector>

#include "text/money.h"
#include "widgets/LineChart.h"
#include "widgets/MonotoneCurve.h"

namespace saldovyn {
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

}  // namespace
}  // namespace saldovyn
