#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

namespace saldovyn {

// A linear gradient from the top-left corner of `area` to its bottom-right
// one, as a gradient brush paints it (within one step of a channel where two
// shades meet), in a fraction of the work: the gradient is painted as the
// bands of one colour that it consists of at 8 bits a channel, where a brush
// computes every pixel. Two colours a few steps apart, as the start page's
// are, make a few dozen bands.
void paintDiagonalGradient(QPainter& painter, const QRect& area, const QColor& from,
                           const QColor& to);

// A soft shadow under a raised panel or card, `offsetY` pixels lower and
// fading out over about `blurRadius` pixels, black at `alpha` where it is
// darkest. The parent paints it over its own background and under its
// children, from a small blurred image that is made once per look; it follows
// the widget as it moves, resizes, shows, hides and changes parent. (Qt's
// QGraphicsDropShadowEffect would render the widget with all its children
// into an image and blur it at every repaint of any of them.)
void addDropShadow(QWidget* widget, qreal blurRadius, qreal offsetY, int alpha);

}  // namespace saldovyn
