#include "widgets/Painting.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "support/qt_environment.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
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

// How much darker than white a pixel of the window is, as the window system
// has it (not as grab() would paint it afresh): where a stale shadow would
// stay behind.
int darkness(QWidget& window, QPoint at) {
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    return 255 - qRed(shown.pixel(at));
}

// A shadow under a card, below it more than beside it, gone a little past its
// blur; it goes along when the card moves, hides, comes back under another
// parent and is deleted, and leaves no shade behind.
TEST(DropShadow, FollowsItsWidgetAndLeavesNothingBehind) {
    auto window = std::make_unique<QWidget>();
    window->setStyleSheet(QStringLiteral("background: white;"));
    window->resize(600, 400);
    auto* card = new QFrame(window.get());
    card->setGeometry(100, 100, 200, 100);
    addDropShadow(card, 40, 10, 110);
    window->show();
    ASSERT_TRUE(test::waitUntil([&] { return window->windowHandle()->isExposed(); },
                                "the window is exposed"));
    // card: x 100–299, y 100–199; the shadow reaches 27 px past it, 10 px lower
    const QPoint below(200, 204);
    const QPoint beside(303, 150);
    const QPoint past(200, 245);
    test::processQueued();
    EXPECT_GT(darkness(*window, below), 30);
    EXPECT_GT(darkness(*window, beside), 10);
    EXPECT_GT(darkness(*window, below), darkness(*window, beside));
    EXPECT_EQ(darkness(*window, past), 0);

    card->move(300, 200);  // now x 300–499, y 200–299
    test::processQueued();
    EXPECT_EQ(darkness(*window, below), 0);
    EXPECT_GT(darkness(*window, QPoint(400, 304)), 30);

    card->hide();
    test::processQueued();
    EXPECT_EQ(darkness(*window, QPoint(400, 304)), 0);

    auto* other = new QWidget(window.get());
    other->setGeometry(0, 0, 600, 400);
    other->show();
    card->setParent(other);
    card->move(100, 100);
    card->show();
    test::processQueued();
    EXPECT_GT(darkness(*window, below), 30);

    delete card;
    test::processQueued();
    EXPECT_EQ(darkness(*window, below), 0);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
