// Every text the interface shows must be readable on what it is shown on, in
// both looks: WCAG 2.x contrast of at least 4.5:1 for text, 3:1 for large text
// (24 px, or 19 px bold) and for the edge that shows where a control is.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "widgets/Palette.h"
#include "widgets/Theme.h"

namespace saldovyn::theme {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// Border shares the 3:1 limit with LargeText but stays a value of its own, so a row of the table
// says whether its first colour is lettering or an edge.
enum class Use { Text, LargeText, Border };

double needed(Use use) { return use == Use::Text ? 4.5 : 3.0; }

// Turns one sRGB channel, from 0 to 1, into linear light. Small values lie on a straight line, the
// rest on a power curve, and the two meet at about 0.0031 for an input of 0.04045. For example
// 0x77 is 119/255 = 0.467, which takes the curve and becomes about 0.184.
double channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha is not looked at, which is
// why translucent colours have to go through over() before they are measured.
double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The lighter colour always goes on top of the fraction, so the order of the arguments does not
// matter and the result is at least 1. The 0.05 also keeps the divisor above zero when one colour
// is black.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` painted over the opaque `below`.
QColor over(const QColor& top, const QColor& below) {
    // Each channel is mixed by the alpha of `top`: 0 gives `below`, 1 gives `top`, and white at
    // 0.5 over black gives 0.5 in each channel. The mix is made on the stored sRGB values, not on
    // linear light, and the result is opaque because fromRgbF gets no alpha.
    const double a = top.alphaF();
    return QColor::fromRgbF(static_cast<float>(top.redF() * a + below.redF() * (1 - a)),
                            static_cast<float>(top.greenF() * a + below.greenF() * (1 - a)),
                            static_cast<float>(top.blueF() * a + below.blueF() * (1 - a)));
}

const char* lookName(Scheme look) { return look == Scheme::Light ? "light" : "dark"; }

// What the interface puts together outside a single style rule: text on the
// background of the widget around it, painted cells and charts, and the
// edges of controls against the panel or page they stand on. A translucent
// background is painted over `under`.
struct Pair {
    // For a Border pair this is the colour of the edge, not of any lettering.
    Colour text;
    Colour background;
    Use use;
    const char* where;
    // Left empty, the background is measured by its colour alone, as contrast() ignores alpha. A
    // row with a translucent background therefore has to name what lies beneath it, as the sidebar
    // rows do with Slate.
    std::optional<Colour> under = std::nullopt;
};

// The table is kept by hand: a combination used in a widget is measured here only once it has a
// row. Each row is checked in both looks, and the last text only serves to find the place when a
// ratio is too low.
const Pair kPairs[] = {
    {Colour::Heading, Colour::Content, Use::Text, "view heading"},
    {Colour::Heading, Colour::Surface, Use::Text, "panel, dialog and start page titles"},
    {Colour::Ink, Colour::Content, Use::Text, "plain label on the page"},
    {Colour::Ink, Colour::Surface, Use::Text, "plain label, field and table text"},
    {Colour::InkBody, Colour::Content, Use::Text, "body text on the page"},
    {Colour::InkBody, Colour::Surface, Use::Text, "body text, pie labels"},
    {Colour::InkBody, Colour::Grey100, Use::Text, "help sections, chips"},
    {Colour::InkBody, Colour::InfoTint, Use::Text, "undo bar"},
    {Colour::InkTable, Colour::Surface, Use::Text, "monthly table, chart tooltip"},
    {Colour::InkTable, Colour::PrimaryTint, Use::Text, "chosen cell of the monthly table"},
    {Colour::InkHeader, Colour::Surface, Use::Text, "chart legend, tabs"},
    {Colour::InkHeader, Colour::Grey100, Use::Text, "table headers, group \"Övrigt\""},
    {Colour::Muted, Colour::Content, Use::Text, "\"Laddar...\", notes on the page"},
    {Colour::Muted, Colour::Surface, Use::Text, "notes, card labels, chart axes"},
    {Colour::Muted, Colour::Grey100, Use::Text, "notes in help sections"},
    {Colour::Muted, Colour::Grey150, Use::Text, "transfer rows"},
    {Colour::Muted, Colour::Grey200, Use::Text, "transfer pill"},
    {Colour::Muted, Colour::PendingTint, Use::Text, "account under an uncategorised row"},
    {Colour::PrimaryText, Colour::Surface, Use::Text, "outline and toolbar buttons, links"},
    {Colour::PrimaryText, Colour::Content, Use::Text, "links on the page"},
    {Colour::PrimaryDark, Colour::InfoTint, Use::Text, "accounts link, net worth header"},
    {Colour::PrimaryDark, Colour::PrimaryTint, Use::Text, "export menu item under the mouse"},
    {Colour::PrimaryInk, Colour::InfoTint, Use::Text, "info boxes"},
    {Colour::PrimaryInk, Colour::PrimaryTint, Use::Text, "suggested category"},
    {Colour::AssetText, Colour::Surface, Use::Text, "income and gains"},
    {Colour::AssetText, Colour::Grey100, Use::Text, "category chip with a gain"},
    {Colour::AssetText, Colour::PendingTint, Use::Text, "income in an uncategorised row"},
    {Colour::AssetText, Colour::AssetRowTint, Use::Text, "header \"Tillgångar\""},
    {Colour::AssetInk, Colour::AssetPillTint, Use::Text, "category pill"},
    {Colour::DangerText, Colour::Surface, Use::Text, "expenses, losses, errors"},
    {Colour::DangerText, Colour::Content, Use::Text, "error line on the page"},
    {Colour::DangerText, Colour::Grey100, Use::Text, "category chip with a loss"},
    {Colour::DangerText, Colour::PendingTint, Use::Text, "expense in an uncategorised row"},
    {Colour::DangerText, Colour::DangerRowTint, Use::Text, "header \"Skulder\""},
    {Colour::DangerText, Colour::DangerPanel, Use::Text, "danger zone and warnings titles"},
    {Colour::Primary, Colour::Surface, Use::LargeText, "net worth card, positive \"Sparande\""},
    {Colour::Asset, Colour::Surface, Use::LargeText, "gains and income cards"},
    {Colour::Danger, Colour::Surface, Use::LargeText, "losses and expense cards"},
    {Colour::WarningText, Colour::Surface, Use::LargeText, "negative \"Sparande\""},
    {Colour::WarningInk, Colour::WarningTint, Use::Text, "header \"Totalt\", warnings"},
    {Colour::OnFill, Colour::Slate, Use::Text, "sidebar"},
    {Colour::SidebarInkSoft, Colour::Slate, Use::Text, "signed-in user, sign-out button"},
    {Colour::SidebarInkDim, Colour::Slate, Use::Text, "sidebar item"},
    {Colour::SidebarBrand, Colour::Slate, Use::Text, "sidebar brand line"},
    {Colour::OnFill, Colour::SidebarCurrent, Use::Text, "chosen sidebar item", Colour::Slate},
    {Colour::OnFill, Colour::SidebarHover, Use::Text, "sidebar item under the mouse",
     Colour::Slate},
    {Colour::ControlBorder, Colour::Surface, Use::Border, "fields, pills, tabs, row buttons"},
    {Colour::ControlBorder, Colour::Content, Use::Border, "controls on the page"},
    {Colour::Primary, Colour::Surface, Use::Border, "outline buttons, suggested category"},
    {Colour::Primary, Colour::Content, Use::Border, "toolbar buttons on the page"},
    {Colour::Asset, Colour::Surface, Use::Border, "category pill"},
    {Colour::Danger, Colour::Surface, Use::Border, "delete buttons of a row"},
    {Colour::Focus, Colour::Surface, Use::Border, "focus frame"},
    {Colour::Focus, Colour::Content, Use::Border, "focus frame on the page"},
    {Colour::PrintInk, Colour::OnFill, Use::Text, "statement PDF"},
    {Colour::PrintMutedInk, Colour::OnFill, Use::Text, "statement PDF notes and axes"},
    {Colour::PrintCurve, Colour::OnFill, Use::Border, "statement PDF curve"},
};

TEST(Contrast, EveryPairThePaletteIsUsedInIsReadableInBothLooks) {
    // Failures are gathered rather than asserted one by one, so a single run lists every
    // unreadable pair with its colours and ratio.
    std::ostringstream failures;
    for (const Scheme look : {Scheme::Light, Scheme::Dark}) {
        for (const Pair& pair : kPairs) {
            QColor background = colour(pair.background, look);
            // The background has to be made opaque first, because the next line blends the text
            // onto the result.
            if (pair.under) background = over(background, colour(*pair.under, look));
            const QColor text = over(colour(pair.text, look), background);
            const double ratio = contrast(text, background);
            // The ratio is compared unrounded: exactly 4.5 passes for normal text, while 4.48
            // fails.
            if (ratio < needed(pair.use)) {
                failures << lookName(look) << ": " << pair.where << ": "
                         << colourEntry(pair.text).name << " " << text.name().toStdString()
                         << " on " << colourEntry(pair.background).name << " "
                         << background.name().toStdString() << " is " << ratio << ":1\n";
            }
        }
    }
    EXPECT_EQ(failures.str(), "");
}

// A colour in a style sheet as the sheets write it: "#rrggbb" or "rgba(…)".
std::optional<QColor> sheetColour(const QString& value) {
    static const QRegularExpression rgba(
        QStringLiteral(R"(^rgba\((\d+),\s*(\d+),\s*(\d+),\s*([\d.]+)\)$)"));
    // The value still carries the space after the colon, which would defeat both the test for '#'
    // and the anchored pattern.
    const QString text = value.trimmed();
    if (text.startsWith(QLatin1Char('#'))) return QColor(text);
    const auto match = rgba.match(text);
    // Any other notation, such as a named colour or a gradient, gives no colour, and the caller
    // then leaves the rule out.
    if (!match.hasMatch()) return std::nullopt;
    QColor c(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    c.setAlphaF(match.captured(4).toFloat());
    return c;
}

// Every rule of every sheet that sets both a text colour and an opaque
// background: the pair must be readable at the rule's size. Disabled
// controls are exempt, as WCAG has them; translucent backgrounds (the
// sidebar's) are in the table above.
TEST(Contrast, EveryStyleRuleWithTextAndBackgroundIsReadableInBothLooks) {
    // Group 1 takes the selectors and group 2 the declarations between the braces. Neither may
    // contain a brace, so each match is one flat rule.
    static const QRegularExpression rule(QStringLiteral(R"(([^{}]+)\{([^{}]*)\})"));
    static const QRegularExpression size(QStringLiteral(R"(font-size:\s*(\d+)px)"));
    static const QRegularExpression bold(QStringLiteral(R"(font-weight:\s*(600|700|bold))"));
    std::ostringstream failures;
    int checked = 0;
    for (const Scheme look : {Scheme::Light, Scheme::Dark}) {
        // Walks the enum by number, which relies on the sheets being numbered from 0 without gaps
        // and on Count coming after them.
        for (int s = 0; s < static_cast<int>(Sheet::Count); ++s) {
            const QString sheet = styleSheet(static_cast<Sheet>(s), look);
            for (auto it = rule.globalMatch(sheet); it.hasNext();) {
                const auto match = it.next();
                const QString selectors = match.captured(1).simplified();
                if (selectors.contains(QStringLiteral(":disabled"))) continue;
                std::optional<QColor> text;
                std::optional<QColor> background;
                for (const QString& declaration : match.captured(2).split(QLatin1Char(';'))) {
                    const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
                    // The piece after the last semicolon is usually blank and has no colon.
                    if (colon < 0) continue;
                    const QString property = declaration.left(colon).trimmed();
                    const QString value = declaration.mid(colon + 1);
                    // The whole property name is compared, so `border-color` or `selection-color`
                    // is not taken for the text colour. A later declaration replaces an earlier
                    // one, as in the style sheet itself.
                    if (property == QStringLiteral("color")) text = sheetColour(value);
                    if (property == QStringLiteral("background") ||
                        property == QStringLiteral("background-color")) {
                        background = sheetColour(value);
                    }
                }
                // Only colours set in the same rule are paired; one inherited from another rule is
                // not looked up.
                if (!text || !background || background->alpha() < 255) continue;
                const auto px = size.match(match.captured(2));
                // A rule without a font size counts as normal text, since 14 is below both limits
                // for large text, and so gets the stricter ratio.
                const int pixels = px.hasMatch() ? px.captured(1).toInt() : 14;
                // So 24 px is large at any weight, 20 px only when bold, and 18 px bold is not.
                const bool large =
                    pixels >= 24 || (pixels >= 19 && bold.match(match.captured(2)).hasMatch());
                // The background is opaque by now, but the text may still be translucent and is
                // flattened onto it.
                const double ratio = contrast(over(*text, *background), *background);
                ++checked;
                if (ratio < needed(large ? Use::LargeText : Use::Text)) {
                    failures << lookName(look) << ": " << selectors.toStdString() << ": "
                             << text->name().toStdString() << " on "
                             << background->name().toStdString() << " is " << ratio << ":1\n";
                }
            }
        }
    }
    EXPECT_EQ(failures.str(), "");
    // Without this the test would pass with nothing measured, for instance if the patterns stopped
    // matching the sheets. The count covers both looks together.
    EXPECT_GT(checked, 40) << "the rules were not read";
}

// The reference values of the WCAG definition, so that the two tests above
// measure what they claim.
TEST(Contrast, RatiosMatchTheDefinition) {
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    // By hand: white gives 1.05 and the grey 0.184 + 0.05, so the ratio falls just short of 4.5.
    // The tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // Unlike the greys, this colour has unequal channels, so a swapped weight would show. Its
    // blue, 7/255, also takes the straight part of channel().
    EXPECT_NEAR(contrast(QColor(0xff, 0xc1, 0x07), Qt::white), 1.63, 0.01);
    // A fully transparent top must leave the colour below unchanged and opaque.
    EXPECT_EQ(over(QColor(255, 255, 255, 0), Qt::black), QColor(Qt::black));
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::theme
