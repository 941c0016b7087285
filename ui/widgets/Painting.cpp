#include "widgets/Painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace saldovyn {

void paintDiagonalGradient(QPainter& painter, const QRect& area, const QColor& from,
                           const QColor& to) {
    const double width = area.width();
    const double height = area.height();
    if (width <= 0 || height <= 0) return;
    if (from.alpha() != 255 || to.alpha() != 255) {
        // Bands that overlap by a pixel would show through each other.
        QLinearGradient gradient(QRectF(area).topLeft(), QRectF(area).bottomRight());
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        painter.fillRect(area, gradient);
        return;
    }
    const std::array<int, 3> first{from.red(), from.green(), from.blue()};
    const std::array<int, 3> last{to.red(), to.green(), to.blue()};
    // Where along the gradient (0 to 1) a channel's rounded value changes.
    std::vector<double> cuts{0.0, 1.0};
    for (std::size_t c = 0; c < first.size(); ++c) {
        const int delta = last[c] - first[c];
        for (int level = std::min(first[c], last[c]); level < std::max(first[c], last[c]); ++level)
            cuts.push_back((level + 0.5 - first[c]) / delta);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    // Turned to the diagonal, the bands are upright rectangles that reach past
    // the area's corners on both sides.
    const double length = std::hypot(width, height);
    const double reach = width * height / length + 1.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(area, Qt::IntersectClip);
    painter.translate(area.topLeft());
    painter.rotate(qRadiansToDegrees(std::atan2(height, width)));
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double middle = (cuts[i] + cuts[i + 1]) / 2;
        auto channel = [&](std::size_t c) {
            return qRound(first[c] + (last[c] - first[c]) * middle);
        };
        // Each band reaches a pixel into the next one, which paints over it,
        // so that no pixel along a shared edge is left out.
        const double begin = i == 0 ? -1.0 : cuts[i] * length;
        const double end = cuts[i + 1] * length + 1.0;
        painter.fillRect(QRectF(begin, -reach, end - begin, 2 * reach),
                         QColor(channel(0), channel(1), channel(2)));
    }
    painter.restore();
}

}  // namespace saldovyn
