/*
 * Turns a statement into the bytes of an A4 PDF by running the same layout twice. StatementPages
 * walks down the page with one cursor, y_, in points; the first run has no painter and only counts
 * pages, the second draws with that count in its footers. Both runs must break pages at the same
 * places, so the steps move y_ whether or not they draw, and ensureRoom() decides the breaks.
 * Lengths stay in points until u() turns them into the writer's device units.
 */
#include "networth/NetWorthStatementPdf.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <functional>

#include "widgets/Console.h"
#include "widgets/MonotoneCurve.h"
#include "widgets/Palette.h"

namespace saldovyn {

// A namespace of its own: the folder's files compile together (unity groups),
// and names such as kRowHeight are taken.
namespace statement_page {

// Printed on paper: the palette's print rows, in the light look whatever the
// screen shows.
QColor printColour(theme::Colour which) { return theme::colour(which, theme::Scheme::Light); }
const QColor kPaper = printColour(theme::Colour::OnFill);  // white in both looks
const QColor kInk = printColour(theme::Colour::PrintInk);
const QColor kMutedInk = printColour(theme::Colour::PrintMutedInk);
const QColor kRule = printColour(theme::Colour::PrintRule);
const QColor kLightRule = printColour(theme::Colour::PrintLightRule);
const QColor kCurve = printColour(theme::Colour::PrintCurve);

constexpr int kDpi = 300;
// Page geometry in points (1/72 inch).
constexpr double kMargin = 56;
constexpr double kFooterGap = 36;  // from the page's bottom edge to the footer's baseline area
constexpr double kRowHeight = 16;
// The curve's plot: this high, or down to the smaller height where that keeps
// it on the page the figures end on.
constexpr double kCurveHeight = 190;
constexpr double kCurveMinHeight = 110;

// Draws the pages, or only counts them: the footer names the page count, which
// is known once the content has been laid out.
class StatementPages {
public:
    // Reads the page size here, so the writer's page setup has to come first. Writer and statement
    // are kept by reference and must outlive the object.
    StatementPages(QPdfWriter& writer, QPainter* painter, const NetWorthStatement& s, int pages)
        : writer_(writer), painter_(painter), s_(s), pageCount_(pages) {
        const QSizeF size = writer.pageLayout().fullRectPoints().size();
        width_ = size.width();
        height_ = size.height();
    }

    int layOut() {
        page_ = 1;
        paper();
        y_ = kMargin;
        heading();
        section(s_.assets);
        y_ += 10;
        section(s_.liabilities);
        netWorth();
        curve();
        footer();
        return page_;
    }

private:
    // Points to device units: 72 points give 300, the margin of 56 gives about 233.
    double u(double points) const { return points * kDpi / 72.0; }
    // The lowest y content may reach: 842 - 56 - 18 = 768 on A4, while the footer is drawn from
    // 842 - 56 + 8 = 794.
    double bottom() const { return height_ - kMargin - kFooterGap / 2; }
    double right() const { return width_ - kMargin; }

    QFont font(double size, bool bold = false) const {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(size);
        f.setBold(bold);
        return f;
    }

    // Text in a box from x to x + w (points), its top at the cursor.
    void text(const QString& t, const QFont& f, const QColor& colour, double x, double w,
              Qt::Alignment align, double lineHeight) {
        // Leaves y_ alone, so several columns can be written on one line; the caller moves the
        // cursor, also when nothing is drawn.
        if (!painter_) return;
        painter_->setFont(f);
        painter_->setPen(colour);
        // Measured against the writer, so that widths come in the same device units as u(w);
        // screen metrics would elide at the wrong place.
        const QFontMetricsF metrics(f, &writer_);
        const QString shown = metrics.elidedText(t, Qt::ElideRight, u(w));
        painter_->drawText(QRectF(u(x), u(y_), u(w), u(lineHeight)), align | Qt::AlignVCenter,
                           shown);
    }

    // White paper also where a viewer shows pages on a dark background.
    void paper() {
        if (painter_) painter_->fillRect(QRectF(0, 0, u(width_), u(height_)), kPaper);
    }

    void rule(double x1, double x2, const QColor& colour, double width = 0.5) {
        if (!painter_) return;
        painter_->setPen(QPen(colour, u(width)));
        painter_->drawLine(QPointF(u(x1), u(y_)), QPointF(u(x2), u(y_)));
    }

    // Moves to a new page when `needed` points do not fit on this one; the
    // new page starts with the running head and then `continued`.
    void ensureRoom(double needed, const std::function<void()>& continued = {}) {
        // Content ending exactly at bottom() still fits. The footer is drawn before page_ goes up,
        // so it carries the number of the page being left.
        if (y_ + needed <= bottom()) return;
        footer();
        if (painter_) writer_.newPage();
        ++page_;
        paper();
        y_ = kMargin;
        const QString head = qs(s_.heading + " · " + s_.profileName + " · " + s_.dateLine);
        text(head, font(8.5), kMutedInk, kMargin, right() - kMargin, Qt::AlignLeft, 12);
        y_ += 12;
        rule(kMargin, right(), kLightRule);
        y_ += 14;
        // The cursor is at 56 + 12 + 14 = 82 here, and `continued` moves it further, so callers
        // must read y_ after this call, not before it.
        if (continued) continued();
    }

    void heading() {
        text(qs(s_.heading), font(20, true), kInk, kMargin, right() - kMargin, Qt::AlignLeft, 28);
        y_ += 32;
        text(qs(s_.profileName), font(12, true), kInk, kMargin, right() - kMargin, Qt::AlignLeft,
             16);
        y_ += 17;
        text(qs(s_.dateLine), font(10.5), kMutedInk, kMargin, right() - kMargin, Qt::AlignLeft, 15);
        y_ += 28;
    }

    // The amount column ends at the right margin; the kind column before it.
    double kindX() const { return right() - 210; }
    double amountX() const { return right() - 110; }

    void sectionHead(const StatementSection& section, bool continued) {
        const QString title =
            qs(section.heading) + (continued ? QStringLiteral(" (forts.)") : QString());
        text(title, font(13, true), kInk, kMargin, right() - kMargin, Qt::AlignLeft, 18);
        y_ += 20;
        const QFont small = font(8.5, true);
        text(QStringLiteral("Konto"), small, kMutedInk, kMargin, kindX() - kMargin, Qt::AlignLeft,
             12);
        // Compared by address, so the section must be passed by reference; only the assets get the
        // kind heading.
        if (&section == &s_.assets)
            text(QStringLiteral("Typ"), small, kMutedInk, kindX(), 100, Qt::AlignLeft, 12);
        text(QStringLiteral("Belopp"), small, kMutedInk, amountX(), right() - amountX(),
             Qt::AlignRight, 12);
        y_ += 13;
        rule(kMargin, right(), kRule);
        y_ += 2;
    }

    void row(const QString& name, const QString& kind, const QString& amount, const QFont& f,
             const QColor& colour) {
        text(name, f, colour, kMargin, kindX() - kMargin - 8, Qt::AlignLeft, kRowHeight);
        if (!kind.isEmpty())
            text(kind, f, colour, kindX(), amountX() - kindX() - 8, Qt::AlignLeft, kRowHeight);
        text(amount, f, colour, amountX(), right() - amountX(), Qt::AlignRight, kRowHeight);
        y_ += kRowHeight;
    }

    void section(const StatementSection& section) {
        // The heading never stands alone at the foot of a page.
        ensureRoom(20 + 15 + 2 * kRowHeight);
        sectionHead(section, false);
        const auto again = [&] { sectionHead(section, true); };
        if (section.lines.empty()) {
            row(qs(section.emptyText), {}, {}, font(10), kMutedInk);
        }
        for (const StatementLine& line : section.lines) {
            // The last line goes with the sum, so that no page holds the sum alone.
            const bool last = &line == &section.lines.back();
            // The last line asks for 36 points: its own 16, then 2 + 2 + 16 for the sum.
            ensureRoom(last ? 2 * kRowHeight + 4 : kRowHeight, again);
            row(qs(line.name), qs(line.kind), qs(line.amount), font(10), kInk);
            rule(kMargin, right(), kLightRule, 0.3);
        }
        // After a line this room is already secured by the check above; it can only break the page
        // after the row with the empty text.
        ensureRoom(kRowHeight + 4, again);
        y_ += 2;
        rule(kMargin, right(), kRule);
        y_ += 2;
        row(qs(section.totalLabel), {}, qs(section.total), font(10.5, true), kInk);
        y_ += 6;
    }

    void netWorth() {
        // Covers the rule, the figure and the change line, 4 + 6 + 24 + 15 = 49 points, so they
        // stay on one page. The 18 points of space after them may pass bottom().
        ensureRoom(60);
        y_ += 4;
        rule(kMargin, right(), kInk, 1.0);
        y_ += 6;
        text(qs(s_.netWorthLabel), font(13, true), kInk, kMargin, amountX() - kMargin - 8,
             Qt::AlignLeft, 20);
        text(qs(s_.netWorth), font(13, true), kInk, amountX() - 60, right() - amountX() + 60,
             Qt::AlignRight, 20);
        y_ += 24;
        if (s_.change) {
            text(qs(*s_.change), font(10), kMutedInk, kMargin, right() - kMargin, Qt::AlignLeft,
                 15);
            y_ += 15;
        }
        y_ += 18;
    }

    void curve() {
        const StatementCurve& c = s_.curve;
        // A single point makes no line, and px() divides by the last point's day.
        if (c.points.size() < 2) return;
        const double around = 22 + 20;  // the title above, the year labels below
        ensureRoom(around + kCurveMinHeight);
        // Takes what the page has left, up to 190. With y_ at 600 that is 768 - 600 - 42 = 126, at
        // 616 exactly 110; further down ensureRoom() has already moved to a new page.
        const double height = std::min(kCurveHeight, bottom() - y_ - around);
        text(qs(c.title), font(11, true), kInk, kMargin, right() - kMargin, Qt::AlignLeft, 16);
        y_ += 22;
        const double labelWidth = 58;
        const QRectF plot(kMargin + labelWidth, y_, right() - kMargin - labelWidth, height);
        y_ += height + 20;
        // Checked only here, after y_ has moved, so the counting run advances as the drawing one
        // does.
        if (!painter_) return;

        // The scale relies on the value ticks being there, lowest first and highest last, and on
        // the two differing. Day 0 is the plot's left edge.
        const double minValue = c.valueTicks.front().at;
        const double maxValue = c.valueTicks.back().at;
        const double lastDay = c.points.back().day;
        auto px = [&](double day) { return u(plot.left() + plot.width() * day / lastDay); };
        // Device y grows downwards, so values are taken off the bottom edge: on ticks from 0 to
        // 200, the value 50 in a plot 190 high lies 47.5 points above it.
        auto py = [&](double value) {
            return u(plot.bottom() - plot.height() * (value - minValue) / (maxValue - minValue));
        };
        const QFont small = font(8);
        painter_->setFont(small);
        for (const StatementCurve::Tick& t : c.valueTicks) {
            painter_->setPen(QPen(t.at == 0 ? kRule : kLightRule, u(0.5)));
            painter_->drawLine(QPointF(u(plot.left()), py(t.at)),
                               QPointF(u(plot.right()), py(t.at)));
            painter_->setPen(kMutedInk);
            // Drawn directly, as text() would place it at y_. The box is 12 high and starts 6
            // above the line, which centres the label on it.
            painter_->drawText(QRectF(u(kMargin), py(t.at) - u(6), u(labelWidth - 6), u(12)),
                               Qt::AlignRight | Qt::AlignVCenter, qs(t.label));
        }
        for (const StatementCurve::Tick& t : c.yearTicks) {
            painter_->setPen(QPen(kLightRule, u(0.5)));
            painter_->drawLine(QPointF(px(t.at), u(plot.top())),
                               QPointF(px(t.at), u(plot.bottom())));
            painter_->setPen(kMutedInk);
            painter_->drawText(QRectF(px(t.at) - u(20), u(plot.bottom() + 3), u(40), u(12)),
                               Qt::AlignHCenter | Qt::AlignTop, qs(t.label));
        }
        std::vector<CurvePoint> points;
        points.reserve(c.points.size());
        for (const StatementCurve::Point& p : c.points)
            points.push_back({px(p.day), py(p.netWorth)});
        QPainterPath path;
        const std::vector<CurvePoint> smooth = sampleMonotoneCurve(points, 6);
        path.moveTo(smooth.front().x, smooth.front().y);
        for (std::size_t i = 1; i < smooth.size(); ++i) path.lineTo(smooth[i].x, smooth[i].y);
        painter_->setRenderHint(QPainter::Antialiasing);
        painter_->setPen(QPen(kCurve, u(1.6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_->setBrush(Qt::NoBrush);
        painter_->drawPath(path);
    }

    void footer() {
        const double saved = y_;
        // Below bottom(), so outside the room ensureRoom() hands out. The cursor is put back
        // afterwards, as the footer takes no part in the flow.
        y_ = height_ - kMargin + 8;
        QString pages = QStringLiteral("Sida %1 av %2").arg(page_).arg(pageCount_);
        text(qs(s_.footer), font(8), kMutedInk, kMargin, right() - kMargin - 80, Qt::AlignLeft, 12);
        text(pages, font(8), kMutedInk, right() - 80, 80, Qt::AlignRight, 12);
        y_ = saved;
    }

    QPdfWriter& writer_;
    QPainter* painter_;
    const NetWorthStatement& s_;
    int pageCount_;
    double width_ = 0, height_ = 0;
    int page_ = 1;
    double y_ = 0;
};

}  // namespace statement_page

QByteArray netWorthStatementPdf(const NetWorthStatement& statement) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Page setup precedes both runs, because StatementPages reads the page size and the first page
    // opens as soon as the painter starts.
    writer.setPageSize(QPageSize(QPageSize::A4));
    // No writer margins: the painter's origin is then the page's corner, and kMargin alone sets
    // the white border.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(statement_page::kDpi);
    writer.setTitle(qs(statement.heading + " " + statement.date));
    writer.setCreator(QStringLiteral("Saldovyn"));

    using statement_page::StatementPages;
    const int pages = StatementPages(writer, nullptr, statement, 0).layOut();
    QPainter painter(&writer);
    StatementPages(writer, &painter, statement, pages).layOut();
    // Writes the end of the document into `bytes` before they are returned; the destructors would
    // do so only after the return value is set.
    painter.end();
    return bytes;
}

}  // namespace saldovyn
