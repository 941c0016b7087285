#pragma once

#include <vector>

namespace saldovyn {

struct CurvePoint {
    double x = 0.0;
    double y = 0.0;
};

// Tangents of a monotone cubic Hermite curve through the points (Fritsch–Carlson):
// the curve never leaves the range of the two points it joins, so a chart never
// shows a peak or a dip that is not in the data. The x values must increase.
std::vector<double> monotoneTangents(const std::vector<CurvePoint>& points);

// The curve through the points as a polyline: each segment is cut into
// `stepsPerSegment` pieces; the points themselves are part of the result.
std::vector<CurvePoint> sampleMonotoneCurve(const std::vector<CurvePoint>& points,
                                            int stepsPerSegment);

}  // namespace saldovyn
