/*
 * Holds the look on screen and brings it to the widgets by two routes: the application's palette
 * with a proxy style, and style sheets set on single widgets. The look is shared state that both
 * routes read. Each widget given sheets here also carries a record of them, which lets setScheme
 * fill them in again without knowing the views. A change of look runs in a fixed order: palette,
 * sheets, listeners, repaint.
 */
#include "widgets/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

#include "widgets/Accessibility.h"

namespace saldovyn::theme {

namespace {

Scheme gLook = Scheme::Light;
// While this is false, setScheme does its full work even for the look gLook already holds, so
// asking for Light at the start still installs the palette.
bool gPaletteInstalled = false;

// The sheets installed on a widget, as a bit per Sheet: the sheets are filled
// in again from this when the look changes.
constexpr const char* kSheetsProperty = "themeSheets";

// One sender for the whole program, made on first use, so listeners can connect before any look
// has been installed.
SchemeSignal& schemeSignal() {
    static SchemeSignal signal;
    return signal;
}

// The bits keep no order, so the sheets are joined in enum order: 9 (bits 0 and 3) gives Window,
// then Accounts. Where two rules weigh the same, the later sheet wins.
QString sheetsText(qulonglong sheets, Scheme look) {
    QString text;
    for (std::size_t i = 0; i < static_cast<std::size_t>(Sheet::Count); ++i) {
        if (sheets & (1ULL << i)) text += styleSheet(static_cast<Sheet>(i), look);
    }
    return text;
}

// The platform's style, with the tick boxes and radio buttons drawn from the
// palette: Fusion outlines them in a shade of the window colour, which on a
// dark window is all but black.
class IndicatorStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const bool box = element == PE_IndicatorCheckBox;
        if (!box && element != PE_IndicatorRadioButton) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // A sheet that hides the indicator (the forecast's segments) gives it no room.
        if (option->rect.width() < 4 || option->rect.height() < 4) return;
        const bool enabled = option->state & State_Enabled;
        // A partly ticked box counts as on, so it gets the filled look; only the mark drawn
        // further down tells it from a ticked one.
        const bool on = option->state & (State_On | State_NoChange);
        const bool hover = enabled && (option->state & State_MouseOver);
        QColor edge =
            colour(enabled ? (hover ? Colour::Focus : Colour::ControlBorder) : Colour::Grey400);
        QColor fill = colour(enabled ? Colour::Surface : Colour::Grey100);
        // This overrides the hover edge chosen above, so a ticked control looks the same with the
        // mouse over it. A disabled one keeps its grey edge and fill.
        if (on && enabled) edge = fill = colour(Colour::PrimaryFill);
        const QColor mark = colour(enabled ? Colour::OnFill : Colour::Grey500);

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A pen one pixel wide is centred on its path. Moving the path in by half a pixel keeps
        // the line inside the rectangle: a width of 16 gives a path from 0.5 to 15.5, and the line
        // covers 0 to 16.
        const QRectF frame = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QPen(edge, 1));
        painter->setBrush(fill);
        if (box) {
            painter->drawRoundedRect(frame, 3, 3);
        } else {
            painter->drawEllipse(frame);
        }
        if (on) {
            // The mark gets the middle half of the frame: a frame 15 wide leaves 3.75 on each side
            // and 7.5 for the mark. The radio dot below loses one more pixel per side and ends 5.5
            // wide.
            const QRectF inner = frame.adjusted(frame.width() * 0.25, frame.height() * 0.25,
                                                -frame.width() * 0.25, -frame.height() * 0.25);
            if (!box) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(mark);
                painter->drawEllipse(inner.adjusted(1, 1, -1, -1));
            } else {
                painter->setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter->setBrush(Qt::NoBrush);
                QPainterPath tick;
                // Partly ticked is a level dash. Ticked is a line from the middle of the left
                // side, down to the bottom at 40% of the width, then up to the top right corner.
                if (option->state & State_NoChange) {
                    tick.moveTo(inner.left(), inner.center().y());
                    tick.lineTo(inner.right(), inner.center().y());
                } else {
                    tick.moveTo(inner.left(), inner.center().y());
                    tick.lineTo(inner.left() + inner.width() * 0.4, inner.bottom());
                    tick.lineTo(inner.right(), inner.top());
                }
                painter->drawPath(tick);
            }
        }
        painter->restore();
    }

    // A closed combo box, and a date field with its calendar button: a field
    // with the palette's edge and a chevron, rather than Fusion's bevelled
    // button (the style sheets give them no rule of their own, so that this
    // is what draws them).
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        // The cast gives null when the option is not a combo box's, and the base style then draws
        // the control. For a combo box only the field and the chevron are drawn here; Qt draws the
        // current text as a separate element.
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control != CC_ComboBox || !combo) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const bool enabled = option->state & State_Enabled;
        const bool lit = enabled && (option->state & (State_HasFocus | State_MouseOver));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(colour(lit ? Colour::Focus : Colour::ControlBorder), 1));
        painter->setBrush(colour(enabled ? Colour::Surface : Colour::Grey100));
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        // The place of the arrow comes from the style's own layout, so the chevron stays in the
        // area meant for it. It is 8 wide and 4 high: a centre of (100, 15) gives (96, 13), (100,
        // 17), (104, 13).
        const QPointF centre =
            QRectF(subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget)).center();
        painter->setPen(QPen(colour(enabled ? Colour::InkHeader : Colour::Grey500), 1.6,
                             Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(
            QPolygonF{centre + QPointF(-4, -2), centre + QPointF(0, 2), centre + QPointF(4, -2)});
        painter->restore();
    }

    // Adds 8 pixels each way for combo boxes, so 80 by 24 becomes 88 by 32; other kinds keep the
    // base style's size.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize grown = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_ComboBox) grown += QSize(8, 8);
        return grown;
    }
};

// Taken before the first palette of our own replaces it.
QPalette& platformPaletteCopy() {
    // The static is filled on the first call and later calls return that same copy, so the first
    // call must come before setPalette.
    static QPalette platform = QGuiApplication::palette();
    return platform;
}

void installPalette() {
    // Called for its effect alone: it fixes the platform's palette before the lines below replace
    // it.
    platformPaletteCopy();
    // The style is wrapped once. Without this test each change of look would put another proxy
    // around the last one.
    if (!gPaletteInstalled) {
        // The proxy takes the application's style as its base.
        QApplication::setStyle(new IndicatorStyle(QApplication::style()));
    }
    QApplication::setPalette(widgetPalette(gLook));
    gPaletteInstalled = true;
}

// Qt matches a sheet's property selectors when it polishes a widget, so a changed property shows
// only after this round.
void repolish(QWidget* widget) {
    if (!widget->style()) return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace

Scheme scheme() { return gLook; }

const QPalette& platformPalette() { return platformPaletteCopy(); }

QPalette widgetPalette(Scheme look) {
    // Bound to the look passed in, not to gLook, so a palette can be made for a look that is not
    // on screen.
    auto c = [look](Colour which) { return colour(which, look); };
    const bool dark = look == Scheme::Dark;
    // This constructor works out a first value for the palette's roles from two colours; the loop
    // then replaces the roles it names, in all three groups.
    QPalette palette(c(Colour::Ink), c(Colour::Content));
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, c(Colour::Content));
        palette.setColor(group, QPalette::WindowText, c(Colour::Ink));
        palette.setColor(group, QPalette::Base, c(Colour::Surface));
        palette.setColor(group, QPalette::AlternateBase, c(Colour::Grey100));
        palette.setColor(group, QPalette::ToolTipBase, c(Colour::Surface));
        palette.setColor(group, QPalette::ToolTipText, c(Colour::InkTable));
        palette.setColor(group, QPalette::PlaceholderText, c(Colour::Muted));
        palette.setColor(group, QPalette::Text, c(Colour::Ink));
        palette.setColor(group, QPalette::Button, c(Colour::Grey150));
        palette.setColor(group, QPalette::ButtonText, c(Colour::Ink));
        palette.setColor(group, QPalette::BrightText, c(Colour::OnFill));
        // The bevels of Qt's own controls: lit from above in either look.
        palette.setColor(group, QPalette::Light, c(dark ? Colour::Grey400 : Colour::Surface));
        palette.setColor(group, QPalette::Midlight, c(Colour::Grey200));
        palette.setColor(group, QPalette::Mid, c(Colour::Grey400));
        palette.setColor(group, QPalette::Dark, c(Colour::Grey500));
        palette.setColor(group, QPalette::Shadow, c(dark ? Colour::Content : Colour::InkBody));
        palette.setColor(group, QPalette::Highlight, c(Colour::PrimaryFill));
        palette.setColor(group, QPalette::HighlightedText, c(Colour::OnFill));
        palette.setColor(group, QPalette::Link, c(Colour::PrimaryText));
        palette.setColor(group, QPalette::LinkVisited, c(Colour::PrimaryDark));
    }
    // Must follow the loop, which writes the normal ink into the disabled group too and would undo
    // this greying.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, c(Colour::Grey500));
    }
    return palette;
}

void applyTheme(QWidget* topLevel) {
    installAccessibility();
    // Only the first window needs this. If setScheme ran earlier, the palette is already in place.
    if (!gPaletteInstalled) installPalette();
    applyStyles(topLevel, {Sheet::Window});
}

void applyStyle(QWidget* widget, Sheet sheet) { applyStyles(widget, {sheet}); }

// Replaces what the widget had, both the record and the sheet, so a widget that needs two sheets
// must get them in one call. {Window, Accounts} gives 1 | 8 = 9, and a sheet named twice sets the
// same bit.
void applyStyles(QWidget* widget, std::initializer_list<Sheet> sheets) {
    qulonglong bits = 0;
    for (Sheet sheet : sheets) bits |= 1ULL << static_cast<std::size_t>(sheet);
    widget->setProperty(kSheetsProperty, bits);
    widget->setStyleSheet(sheetsText(bits, gLook));
}

void setScheme(Scheme look) {
    if (look == gLook && gPaletteInstalled) return;
    // Set before installPalette, which reads it to choose the colours.
    gLook = look;
    installPalette();
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        const QVariant sheets = widget->property(kSheetsProperty);
        // Only widgets with the record are filled in again; a sheet set directly with
        // setStyleSheet stays as it was.
        if (sheets.isValid()) widget->setStyleSheet(sheetsText(sheets.toULongLong(), look));
    }
    // Sent after the palette and sheets are in place, so a listener that reads them gets the new
    // look.
    emit schemeSignal().changed();
    // The list is fetched again because listeners may have made or deleted widgets, and the first
    // list could then hold dead pointers.
    for (QWidget* widget : QApplication::allWidgets()) widget->update();
}

// Does not run `changed` now, so the caller builds its first state itself.
void onSchemeChange(QObject* context, std::function<void()> changed) {
    QObject::connect(&schemeSignal(), &SchemeSignal::changed, context, std::move(changed));
}

void setRole(QWidget* widget, Role role) {
    const std::string_view name = roleName(role);
    // The length is passed along because a string_view need not end in a zero byte.
    widget->setProperty("role",
                        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    repolish(widget);
}

void setStyleFlag(QWidget* widget, const char* name, bool value) {
    widget->setProperty(name, value);
    repolish(widget);
}

}  // namespace saldovyn::theme
