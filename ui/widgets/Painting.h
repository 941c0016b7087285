#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace saldovyn {

// A linear gradient from the top-left corner of `area` to its bottom-right
// one, as a gradient brush paints it (within one step of a channel where two
// shades meet), in a fraction of the work: the gradient is painted as the
// bands of one colour that it consists of at 8 bits a channel, where a brush
// computes every pixel. Two colours a few steps apart, as the start page's
// are, make a few dozen bands.
void paintDiagonalGradient(QPainter& painter, const QRect& area, const QColor& from,
                           const QColor& to);

}  // namespace saldovyn
