/*
 * Turns data points into a dense polyline along a smooth curve. sampleMonotoneCurve() gets one
 * tangent per point from monotoneTangents(), which starts from averaged slopes and then limits
 * them segment by segment, and evaluates a cubic between each pair of points. Neither function
 * keeps any state.
 */
#include "widgets/MonotoneCurve.h"

#include <algorithm>
#include <cmath>

namespace saldovyn {

std::vector<double> monotoneTangents(const std::vector<CurvePoint>& points) {
    const std::size_t n = points.size();
    std::vector<double> tangents(n, 0.0);
    if (n < 2) return tangents;

    std::vector<double> slopes(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double dx = points[i + 1].x - points[i].x;
        // Two points with the same x count as flat instead of dividing by zero.
        slopes[i] = dx != 0.0 ? (points[i + 1].y - points[i].y) / dx : 0.0;
    }
    tangents[0] = slopes[0];
    tangents[n - 1] = slopes[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // A local extreme or a flat neighbour gets a flat tangent, else the
        // average slope.
        tangents[i] = slopes[i - 1] * slopes[i] <= 0.0 ? 0.0 : (slopes[i - 1] + slopes[i]) / 2.0;
    }
    // Neighbouring segments share a tangent, so each step works on what the previous one left.
    // Tangents only shrink here, which keeps the segments already handled within the limit.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (slopes[i] == 0.0) {
            tangents[i] = 0.0;
            tangents[i + 1] = 0.0;
            continue;
        }
        const double a = tangents[i] / slopes[i];
        const double b = tangents[i + 1] / slopes[i];
        const double length = std::hypot(a, b);
        // Outside this circle the cubic overshoots; scale the pair back onto it.
        if (length > 3.0) {
            // Slopes 1 and 9 start with tangents 1, 5 and 9. In the first segment a = 1 and b = 5,
            // the length is about 5.10 and t about 0.59, so its tangents become about 0.59 and
            // 2.94.
            const double t = 3.0 / length;
            tangents[i] = t * a * slopes[i];
            tangents[i + 1] = t * b * slopes[i];
        }
    }
    return tangents;
}

std::vector<CurvePoint> sampleMonotoneCurve(const std::vector<CurvePoint>& points,
                                            int stepsPerSegment) {
    if (points.size() < 2) return points;
    const int steps = std::max(1, stepsPerSegment);
    const std::vector<double> m = monotoneTangents(points);
    std::vector<CurvePoint> samples;
    // Each segment adds its start and steps − 1 inner samples, and the last point follows once: 3
    // points at 4 steps give 2 * 4 + 1 = 9.
    samples.reserve((points.size() - 1) * static_cast<std::size_t>(steps) + 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const CurvePoint& p0 = points[i];
        const CurvePoint& p1 = points[i + 1];
        const double h = p1.x - p0.x;
        samples.push_back(p0);
        for (int s = 1; s < steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            const double t2 = t * t;
            const double t3 = t2 * t;
            // Hermite weights: h00 and h01 for the end values, h10 and h11 for the tangents. The
            // tangents are per unit of x while t runs from 0 to 1, hence their extra factor h.
            const double h00 = 2 * t3 - 3 * t2 + 1;
            const double h10 = t3 - 2 * t2 + t;
            const double h01 = -2 * t3 + 3 * t2;
            const double h11 = t3 - t2;
            double y = h00 * p0.y + h10 * h * m[i] + h01 * p1.y + h11 * h * m[i + 1];
            // Rounding must not push a sample past the segment's ends either.
            y = std::clamp(y, std::min(p0.y, p1.y), std::max(p0.y, p1.y));
            samples.push_back({p0.x + t * h, y});
        }
    }
    samples.push_back(points.back());
    return samples;
}

}  // namespace saldovyn
