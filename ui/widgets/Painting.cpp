#include "widgets/Painting.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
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

namespace {

struct ShadowLook {
    int blur = 0;    // pixels over which the shadow fades out
    int offset = 0;  // pixels down
    int alpha = 0;
    int radius = 0;  // of the corners of the shape that casts it

    friend bool operator==(const ShadowLook&, const ShadowLook&) = default;
    friend size_t qHash(const ShadowLook& look, size_t seed = 0) {
        return qHashMulti(seed, look.blur, look.offset, look.alpha, look.radius);
    }
};

// The corners of every look share one corner radius: the panels' radii lie
// between 6 and 14 pixels, and under a blur of 14 pixels or more the
// difference does not show.
constexpr int kShadowCornerRadius = 10;

// The spread of the shadow's edge: Qt's drop shadow of blur radius r fades
// out about like a Gaussian of standard deviation r / 4.5 (measured on
// QGraphicsDropShadowEffect, which the panels had before).
double shadowSigma(const ShadowLook& look) { return look.blur / 4.5; }

// How far the shadow reaches past the shape: three standard deviations, where
// it has all but faded out.
int shadowMargin(const ShadowLook& look) { return int(std::ceil(3 * shadowSigma(look))); }

// Three passes of a box blur of `width` along each of `lines` lines of
// `length` values (`step` apart, lines `stride` apart): as good as a Gaussian
// for a shadow. Before a line's start lies nothing; past its end the line goes
// on as it ends.
void boxBlur(std::vector<float>& values, int lines, int length, int step, int stride, int width) {
    if (width < 2) return;
    std::vector<float> line(static_cast<std::size_t>(length));
    const int before = width / 2;
    const int after = width - before - 1;
    auto at = [&](int i) {
        return i < 0 ? 0.0f : line[static_cast<std::size_t>(std::min(i, length - 1))];
    };
    for (int l = 0; l < lines; ++l) {
        float* first = values.data() + static_cast<std::ptrdiff_t>(l) * stride;
        for (int pass = 0; pass < 3; ++pass) {
            for (int i = 0; i < length; ++i) line[std::size_t(i)] = first[std::ptrdiff_t(i) * step];
            float sum = 0;
            for (int i = -before; i <= after; ++i) sum += at(i);
            for (int i = 0; i < length; ++i) {
                first[std::ptrdiff_t(i) * step] = sum / static_cast<float>(width);
                sum += at(i + after + 1) - at(i - before);
            }
        }
    }
}

// The size of a corner part of the shadow: the margin outside the shape,
// the rounded corner, and the margin inside it that the blur reaches.
int shadowCorner(const ShadowLook& look) { return 2 * shadowMargin(look) + look.radius; }

// The nine parts of any size of shadow, as one image: the four corners around
// a middle row and column. Only the top-left corner is blurred: the shape goes
// on to the right and down past it, and the other corners are its mirror
// images; the middle row and column are the straight edge where the corner's
// rounding no longer reaches.
QImage shadowImage(const ShadowLook& look) {
    static QHash<ShadowLook, QImage> made;
    if (auto found = made.constFind(look); found != made.cend()) return *found;
    const int margin = shadowMargin(look);
    const int corner = shadowCorner(look);
    QImage shape(corner, corner, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 255));  // the mask: only its alpha counts
        painter.drawRoundedRect(QRectF(margin, margin, 2.0 * corner, 2.0 * corner), look.radius,
                                look.radius);
    }
    std::vector<float> alpha(std::size_t(corner) * std::size_t(corner));
    for (int y = 0; y < corner; ++y) {
        const uchar* row = shape.constScanLine(y);
        for (int x = 0; x < corner; ++x)
            alpha[std::size_t(y) * std::size_t(corner) + std::size_t(x)] = float(row[x]) / 255.0f;
    }
    // Three boxes of width w make a Gaussian of variance 3 (w² − 1) / 12.
    const double sigma = shadowSigma(look);
    const int width = std::max(1, int(std::lround(std::sqrt(4 * sigma * sigma + 1))));
    boxBlur(alpha, corner, corner, 1, corner, width);
    boxBlur(alpha, corner, corner, corner, 1, width);

    const int side = 2 * corner + 1;
    auto fromCorner = [&](int i) { return i < corner ? i : std::min(side - 1 - i, corner - 1); };
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::size_t cornerRow = std::size_t(fromCorner(y)) * std::size_t(corner);
        for (int x = 0; x < side; ++x) {
            const float a = alpha[cornerRow + std::size_t(fromCorner(x))];
            row[x] = qRgba(0, 0, 0, std::clamp(int(std::lround(a * float(look.alpha))), 0, 255));
        }
    }
    made.insert(look, image);
    return image;
}

// The rectangle a shadow covers, for a widget at `geometry`.
QRect shadowArea(const QRect& geometry, const ShadowLook& look) {
    const int margin = shadowMargin(look);
    return geometry.translated(0, look.offset).adjusted(-margin, -margin, margin, margin);
}

void paintShadow(QPainter& painter, const QRect& geometry, const ShadowLook& look) {
    const QImage image = shadowImage(look);
    const QRect area = shadowArea(geometry, look);
    const int corner = shadowCorner(look);
    const int side = image.width();
    const int middle = side / 2;
    // Too small a widget for its corners: the corners meet.
    const int cornerWidth = std::min(corner, area.width() / 2);
    const int cornerHeight = std::min(corner, area.height() / 2);
    const int innerWidth = area.width() - 2 * cornerWidth;
    const int innerHeight = area.height() - 2 * cornerHeight;
    const int left = area.left();
    const int top = area.top();
    const int right = area.left() + area.width() - cornerWidth;
    const int bottom = area.top() + area.height() - cornerHeight;
    auto part = [&](int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
        if (w > 0 && h > 0) painter.drawImage(QRect(x, y, w, h), image, QRect(sx, sy, sw, sh));
    };
    part(left, top, cornerWidth, cornerHeight, 0, 0, cornerWidth, cornerHeight);
    part(right, top, cornerWidth, cornerHeight, side - cornerWidth, 0, cornerWidth, cornerHeight);
    part(left, bottom, cornerWidth, cornerHeight, 0, side - cornerHeight, cornerWidth,
         cornerHeight);
    part(right, bottom, cornerWidth, cornerHeight, side - cornerWidth, side - cornerHeight,
         cornerWidth, cornerHeight);
    part(left + cornerWidth, top, innerWidth, cornerHeight, middle, 0, 1, cornerHeight);
    part(left + cornerWidth, bottom, innerWidth, cornerHeight, middle, side - cornerHeight, 1,
         cornerHeight);
    part(left, top + cornerHeight, cornerWidth, innerHeight, 0, middle, cornerWidth, 1);
    part(right, top + cornerHeight, cornerWidth, innerHeight, side - cornerWidth, middle,
         cornerWidth, 1);
    if (innerWidth > 0 && innerHeight > 0) {
        painter.fillRect(QRect(left + cornerWidth, top + cornerHeight, innerWidth, innerHeight),
                         QColor::fromRgba(image.pixel(middle, middle)));
    }
}

// Paints the shadows of a widget's children once the widget has painted
// itself, so that they lie over its background and under the children. One
// per parent, made with the first shadow among its children.
class ShadowCaster : public QObject {
public:
    static ShadowCaster* of(QWidget* host) {
        for (QObject* child : host->children()) {
            if (auto* caster = dynamic_cast<ShadowCaster*>(child)) return caster;
        }
        return new ShadowCaster(host);
    }

    void add(QWidget* widget, const ShadowLook& look) {
        shadows_.push_back({widget, look, {}});
        refresh(widget);
    }

    // Also forgets the shadows of widgets that are gone.
    void remove(const QWidget* widget) {
        for (auto it = shadows_.begin(); it != shadows_.end();) {
            if (it->widget && it->widget != widget) {
                ++it;
                continue;
            }
            host()->update(it->painted);
            it = shadows_.erase(it);
        }
    }

    // The widget moved, resized, showed or hid: its old and new shadow are repainted.
    void refresh(QWidget* widget) {
        for (Shadow& shadow : shadows_) {
            if (shadow.widget != widget) continue;
            host()->update(shadow.painted);
            shadow.painted =
                widget->isVisibleTo(host()) ? shadowArea(widget->geometry(), shadow.look) : QRect();
            host()->update(shadow.painted);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != host() || event->type() != QEvent::Paint) return false;
        // The widget's own painting first, then the shadows over it.
        static_cast<QObject*>(host())->event(event);  // QWidget::event is protected
        const QRect dirty = static_cast<QPaintEvent*>(event)->rect();
        QPainter painter(host());
        for (const Shadow& shadow : shadows_) {
            if (!shadow.widget || !shadow.widget->isVisibleTo(host())) continue;
            if (shadow.painted.intersects(dirty))
                paintShadow(painter, shadow.widget->geometry(), shadow.look);
        }
        return true;
    }

private:
    struct Shadow {
        QPointer<QWidget> widget;
        ShadowLook look;
        QRect painted;  // where its shadow was last asked to be painted
    };

    explicit ShadowCaster(QWidget* host) : QObject(host) { host->installEventFilter(this); }
    QWidget* host() const { return static_cast<QWidget*>(parent()); }

    std::vector<Shadow> shadows_;
};

// Lives on the widget that casts a shadow and tells its parent's caster
// where the shadow goes.
class ShadowFollower : public QObject {
public:
    ShadowFollower(QWidget* widget, const ShadowLook& look)
        : QObject(widget), widget_(widget), look_(look) {
        widget->installEventFilter(this);
        attach();
    }

    ~ShadowFollower() override {
        if (caster_) caster_->remove(widget_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != widget_) return false;
        switch (event->type()) {
            case QEvent::ParentChange:
                if (caster_) caster_->remove(widget_);
                attach();
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                if (caster_) caster_->refresh(widget_);
                break;
            default:
                break;
        }
        return false;
    }

private:
    void attach() {
        QWidget* host = widget_->parentWidget();
        caster_ = host && !widget_->isWindow() ? ShadowCaster::of(host) : nullptr;
        if (caster_) caster_->add(widget_, look_);
    }

    QWidget* widget_;  // the parent, kept as it was made: it may be half gone when this goes
    ShadowLook look_;
    QPointer<ShadowCaster> caster_;
};

}  // namespace

void addDropShadow(QWidget* widget, qreal blurRadius, qreal offsetY, int alpha) {
    new ShadowFollower(widget, {int(std::lround(blurRadius)), int(std::lround(offsetY)),
                                std::clamp(alpha, 0, 255), kShadowCornerRadius});
}

}  // namespace saldovyn
