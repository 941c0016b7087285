#include "widgets/Painting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace saldovyn {
namespace {

// An image with a frame of one pixel around `area` (at 1, 1), filled with a
// colour neither painting uses, then painted by `paint`.
template <class Paint>
QImage painted(QSize area, Paint paint) {
    QImage image(area + QSize(2, 2), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    paint(painter, QRect(QPoint(1, 1), area));
    return image;
}

// The banded gradient gives the pixels of the gradient brush, within one step
// of a channel where two shades meet, on every pixel of the area and on none
// outside it; and with translucent colours, the brush itself.
TEST(PaintDiagonalGradient, GivesThePixelsOfTheGradientBrush) {
    struct Case {
        QSize size;
        QColor from;
        QColor to;
    } const cases[] = {
        {{1400, 800}, QColor(0x2c3e50), QColor(0x34495e)},  // the start page
        {{333, 1201}, QColor(0x34495e), QColor(0x2c3e50)},  // upright, darker to the end
        {{300, 200}, Qt::black, Qt::white},                 // 255 steps of every channel
        {{640, 3}, QColor(0x28a745), QColor(0xdc3545)},     // channels that rise and fall
        {{1, 1}, Qt::black, Qt::white},
        {{50, 50}, QColor(0x2c3e50), QColor(0x2c3e50)},  // one colour
        {{120, 80}, QColor(0, 0, 0, 0), QColor(0, 0, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 %3 to %4")
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .arg(c.from.name(QColor::HexArgb), c.to.name(QColor::HexArgb))
                         .toStdString());
        const QImage bands = painted(
            c.size, [&](QPainter& p, QRect area) { paintDiagonalGradient(p, area, c.from, c.to); });
        const QImage brush = painted(c.size, [&](QPainter& p, QRect area) {
            QLinearGradient gradient(QRectF(area).topLeft(), QRectF(area).bottomRight());
            gradient.setColorAt(0, c.from);
            gradient.setColorAt(1, c.to);
            p.fillRect(area, gradient);
        });
        int worst = 0;
        for (int y = 0; y < bands.height(); ++y) {
            for (int x = 0; x < bands.width(); ++x) {
                const QRgb a = bands.pixel(x, y);
                const QRgb b = brush.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        EXPECT_LE(worst, 1);
    }
}

}  // namespace
}  // namespace saldovyn
