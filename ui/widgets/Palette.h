#pragma once

#include <QColor>
#include <array>
#include <cstddef>
#include <string_view>

namespace saldovyn::theme {

// The two looks of the interface. Which one shows is the user's choice (or the
// desktop's, widgets/Appearance.h); every colour below has a value for each.
enum class Scheme { Light, Dark };

// Every colour of the interface, defined once. Style sheets name an entry as
// "@name"; painted code asks for colour(Colour::...). Changing a value here
// changes it on every screen.
//
// Rows are named for what they colour, because one hue serves in several
// ways that need different shades: the blue of a chart line, the blue under
// white button text and blue text on a light panel are three rows, which in
// the light look are #007bff, and #007bff darkened until text on it (or it as
// text) is readable. tests/ui/widgets/contrast_test.cpp checks every text and
// background the interface puts together, in both looks.
enum class Colour {
    // Blue: primary actions, net worth, links, focus.
    Primary,      // lines, edges and borders
    PrimaryFill,  // under white text: primary buttons, chosen tabs and pills
    PrimaryFillHover,
    PrimaryText,  // blue text on a panel or the page
    PrimaryDark,  // blue text on a blue tint
    PrimaryInk,   // the darkest blue text, on the info boxes
    PrimaryTint,
    InfoTint,
    InfoBorder,
    Focus,
    ProfileHover,
    // Green: assets, gains, income.
    Asset,
    AssetFill,
    AssetFillHover,
    AssetText,
    AssetInk,
    AssetTint,
    AssetRowTint,
    AssetPillTint,
    // Red: liabilities, losses, deletion, errors.
    Danger,
    DangerFill,
    DangerFillHover,
    DangerText,
    DangerDark,
    DangerInk,
    DangerTint,
    DangerRowTint,
    DangerSoft,
    DangerPanel,
    DangerPanelBorder,
    // Yellow: warnings, negative savings.
    Warning,
    WarningText,
    WarningInk,
    WarningTint,
    WarningBorder,
    PendingTint,
    // Teal: equity.
    EquityInk,
    EquityTint,
    // Greys: secondary text, disabled controls, borders, text, surfaces.
    Muted,
    MutedFill,
    MutedFillHover,
    DisabledInk,
    Ink,
    InkBody,
    InkTable,
    InkHeader,
    Heading,
    OnFill,   // text on a coloured button or the sidebar
    Surface,  // panels, cards, dialogs, tables, fields
    Content,  // the page around them
    Grey100,
    Grey150,
    Grey200,
    Grey300,
    Grey400,
    Grey500,
    ControlBorder,  // the edge that shows where a field or button is
    PanelBorder,
    RowRule,
    ScrollHandle,
    ScrollHandleHover,
    TooltipBorder,
    // The sidebar and the start page's backdrop: the same in both looks.
    Slate,
    SlateLight,
    Accent,
    SidebarInkSoft,
    SidebarInkDim,
    SidebarBrand,
    SidebarLine,
    SidebarCurrent,
    SidebarHover,
    SidebarPress,
    // Only in charts: shades of red and green for the pies (from light 100 to
    // dark 950, the danger and asset rows between them) and more hues for
    // the lines of the category trend.
    Red100,
    Red200,
    Red300,
    Red400,
    Red600,
    Red700,
    Red800,
    Red900,
    Red950,
    Green100,
    Green200,
    Green300,
    Green400,
    Green600,
    Green700,
    Green800,
    Green900,
    Green950,
    Cyan,
    Purple,
    Pink,
    Orange,
    Teal,
    Grey600,
    // Only on paper (the statement PDF, whose paper is onFill's white): dark
    // ink, greys that a black-and-white printer keeps apart, one dark blue for
    // the curve; the same in both looks, as a page is printed whatever the
    // screen shows.
    PrintInk,
    PrintMutedInk,
    PrintRule,
    PrintLightRule,
    PrintCurve,
    Count  // not a colour: the number of entries
};

struct ColourEntry {
    Colour colour;
    std::string_view name;  // written "@name" in a style sheet
    QRgb light;             // 0xrrggbb
    QRgb dark;
    int alpha = 255;  // the same in both looks; below 255 only in the sidebar
};

inline constexpr std::array kColours{
    ColourEntry{Colour::Primary, "primary", 0x007bff, 0x3d8bfd},
    ColourEntry{Colour::PrimaryFill, "primaryFill", 0x0069d9, 0x0b5ed7},
    ColourEntry{Colour::PrimaryFillHover, "primaryFillHover", 0x0062cc, 0x0a53be},
    ColourEntry{Colour::PrimaryText, "primaryText", 0x0069d9, 0x6ea8fe},
    ColourEntry{Colour::PrimaryDark, "primaryDark", 0x0056b3, 0x9ec5fe},
    ColourEntry{Colour::PrimaryInk, "primaryInk", 0x004085, 0xb6d4fe},
    ColourEntry{Colour::PrimaryTint, "primaryTint", 0xe7f1ff, 0x1b2b42},
    ColourEntry{Colour::InfoTint, "infoTint", 0xe7f3ff, 0x172a40},
    ColourEntry{Colour::InfoBorder, "infoBorder", 0xb8daff, 0x2b4d78},
    ColourEntry{Colour::Focus, "focus", 0x2487f5, 0x5a9cff},
    ColourEntry{Colour::ProfileHover, "profileHover", 0xe9f2ff, 0x26354a},
    ColourEntry{Colour::Asset, "asset", 0x28a745, 0x3fb85f},
    ColourEntry{Colour::AssetFill, "assetFill", 0x218838, 0x1e7e34},
    ColourEntry{Colour::AssetFillHover, "assetFillHover", 0x1c7430, 0x19692c},
    ColourEntry{Colour::AssetText, "assetText", 0x1e7e34, 0x75d18f},
    ColourEntry{Colour::AssetInk, "assetInk", 0x155724, 0xa8e6b9},
    ColourEntry{Colour::AssetTint, "assetTint", 0xd4edda, 0x153a22},
    ColourEntry{Colour::AssetRowTint, "assetRowTint", 0xe7f5e9, 0x17301f},
    ColourEntry{Colour::AssetPillTint, "assetPillTint", 0xe6f4ea, 0x1a3523},
    ColourEntry{Colour::Danger, "danger", 0xdc3545, 0xe5606c},
    ColourEntry{Colour::DangerFill, "dangerFill", 0xdc3545, 0xc82333},
    ColourEntry{Colour::DangerFillHover, "dangerFillHover", 0xc82333, 0xa71d2a},
    ColourEntry{Colour::DangerText, "dangerText", 0xc82333, 0xf28b94},
    ColourEntry{Colour::DangerDark, "dangerDark", 0xa71d2a, 0xf7b2b8},
    ColourEntry{Colour::DangerInk, "dangerInk", 0x721c24, 0xf5c2c7},
    ColourEntry{Colour::DangerTint, "dangerTint", 0xf8d7da, 0x3d1a1e},
    ColourEntry{Colour::DangerRowTint, "dangerRowTint", 0xfce8e8, 0x34191c},
    ColourEntry{Colour::DangerSoft, "dangerSoft", 0xfdecee, 0x3a1c20},
    ColourEntry{Colour::DangerPanel, "dangerPanel", 0xfff5f5, 0x2c1a1c},
    ColourEntry{Colour::DangerPanelBorder, "dangerPanelBorder", 0xf1aeb5, 0x7a2d35},
    ColourEntry{Colour::Warning, "warning", 0xffc107, 0xffc107},
    ColourEntry{Colour::WarningText, "warningText", 0xa77d00, 0xffcd39},
    ColourEntry{Colour::WarningInk, "warningInk", 0x856404, 0xffe08a},
    ColourEntry{Colour::WarningTint, "warningTint", 0xfff3cd, 0x332701},
    ColourEntry{Colour::WarningBorder, "warningBorder", 0xffeeba, 0x665200},
    ColourEntry{Colour::PendingTint, "pendingTint", 0xfff4e5, 0x35280f},
    ColourEntry{Colour::EquityInk, "equityInk", 0x0c5460, 0x9eeaf9},
    ColourEntry{Colour::EquityTint, "equityTint", 0xd1ecf1, 0x0d3640},
    ColourEntry{Colour::Muted, "muted", 0x5e676e, 0xa3acb5},
    ColourEntry{Colour::MutedFill, "mutedFill", 0x6c757d, 0x5c636a},
    ColourEntry{Colour::MutedFillHover, "mutedFillHover", 0x5a6268, 0x4d5358},
    ColourEntry{Colour::DisabledInk, "disabledInk", 0xe9ecef, 0xb9c0c7},
    ColourEntry{Colour::Ink, "ink", 0x212529, 0xe9ecef},
    ColourEntry{Colour::InkBody, "inkBody", 0x343a40, 0xdee2e6},
    ColourEntry{Colour::InkTable, "inkTable", 0x333333, 0xe2e5e8},
    ColourEntry{Colour::InkHeader, "inkHeader", 0x495057, 0xc5ccd3},
    ColourEntry{Colour::Heading, "heading", 0x2c3e50, 0xf1f3f5},
    ColourEntry{Colour::OnFill, "onFill", 0xffffff, 0xffffff},
    ColourEntry{Colour::Surface, "surface", 0xffffff, 0x212529},
    ColourEntry{Colour::Content, "content", 0xf6f6f6, 0x16191d},
    ColourEntry{Colour::Grey100, "grey100", 0xf8f9fa, 0x2a2f34},
    ColourEntry{Colour::Grey150, "grey150", 0xf1f3f5, 0x2f343a},
    ColourEntry{Colour::Grey200, "grey200", 0xe9ecef, 0x363b41},
    ColourEntry{Colour::Grey300, "grey300", 0xdee2e6, 0x41474e},
    ColourEntry{Colour::Grey400, "grey400", 0xced4da, 0x565d65},
    ColourEntry{Colour::Grey500, "grey500", 0xadb5bd, 0x7d858d},
    ColourEntry{Colour::ControlBorder, "controlBorder", 0x868e96, 0x7b848c},
    ColourEntry{Colour::PanelBorder, "panelBorder", 0xe3e6ea, 0x373d44},
    ColourEntry{Colour::RowRule, "rowRule", 0xeef0f2, 0x2e3338},
    ColourEntry{Colour::ScrollHandle, "scrollHandle", 0xc1c7cd, 0x4f565e},
    ColourEntry{Colour::ScrollHandleHover, "scrollHandleHover", 0x9aa2aa, 0x6c757d},
    ColourEntry{Colour::TooltipBorder, "tooltipBorder", 0xcccccc, 0x5a626b},
    ColourEntry{Colour::Slate, "slate", 0x2c3e50, 0x2c3e50},
    ColourEntry{Colour::SlateLight, "slateLight", 0x34495e, 0x34495e},
    ColourEntry{Colour::Accent, "accent", 0x3498db, 0x3498db},
    ColourEntry{Colour::SidebarInkSoft, "sidebarInkSoft", 0xffffff, 0xffffff, 217},
    ColourEntry{Colour::SidebarInkDim, "sidebarInkDim", 0xffffff, 0xffffff, 184},
    ColourEntry{Colour::SidebarBrand, "sidebarBrand", 0xffffff, 0xffffff, 153},
    ColourEntry{Colour::SidebarLine, "sidebarLine", 0xffffff, 0xffffff, 51},
    ColourEntry{Colour::SidebarCurrent, "sidebarCurrent", 0xffffff, 0xffffff, 31},
    ColourEntry{Colour::SidebarHover, "sidebarHover", 0xffffff, 0xffffff, 15},
    ColourEntry{Colour::SidebarPress, "sidebarPress", 0xffffff, 0xffffff, 20},
    ColourEntry{Colour::Red100, "red100", 0xffd5dd, 0xfbdfe2},
    ColourEntry{Colour::Red200, "red200", 0xf8adb7, 0xf6bfc4},
    ColourEntry{Colour::Red300, "red300", 0xf08591, 0xf09ea5},
    ColourEntry{Colour::Red400, "red400", 0xe85d6b, 0xea7d87},
    ColourEntry{Colour::Red600, "red600", 0xc82333, 0xcf3c4a},
    ColourEntry{Colour::Red700, "red700", 0xa71d2a, 0xb8303d},
    ColourEntry{Colour::Red800, "red800", 0x861520, 0x9c2733},
    ColourEntry{Colour::Red900, "red900", 0x650e17, 0x822029},
    ColourEntry{Colour::Red950, "red950", 0x44070e, 0x6b1a22},
    ColourEntry{Colour::Green100, "green100", 0xb8f7cd, 0xc4efcf},
    ColourEntry{Colour::Green200, "green200", 0x94e3ab, 0xa2e2b2},
    ColourEntry{Colour::Green300, "green300", 0x70cf89, 0x80d596},
    ColourEntry{Colour::Green400, "green400", 0x4cbb67, 0x5fc77a},
    ColourEntry{Colour::Green600, "green600", 0x1e7e34, 0x2e9a4a},
    ColourEntry{Colour::Green700, "green700", 0x155724, 0x25823d},
    ColourEntry{Colour::Green800, "green800", 0x0e3d19, 0x1d6b32},
    ColourEntry{Colour::Green900, "green900", 0x07240e, 0x165527},
    ColourEntry{Colour::Green950, "green950", 0x000b03, 0x10401d},
    ColourEntry{Colour::Cyan, "cyan", 0x17a2b8, 0x3dc5da},
    ColourEntry{Colour::Purple, "purple", 0x6f42c1, 0x9a74dc},
    ColourEntry{Colour::Pink, "pink", 0xe83e8c, 0xef6ba7},
    ColourEntry{Colour::Orange, "orange", 0xfd7e14, 0xfd9843},
    ColourEntry{Colour::Teal, "teal", 0x20c997, 0x4cd9b0},
    ColourEntry{Colour::Grey600, "grey600", 0x6c757d, 0x9aa3ab},
    ColourEntry{Colour::PrintInk, "printInk", 0x1a1a1a, 0x1a1a1a},
    ColourEntry{Colour::PrintMutedInk, "printMutedInk", 0x5f6368, 0x5f6368},
    ColourEntry{Colour::PrintRule, "printRule", 0x9a9a9a, 0x9a9a9a},
    ColourEntry{Colour::PrintLightRule, "printLightRule", 0xdddddd, 0xdddddd},
    ColourEntry{Colour::PrintCurve, "printCurve", 0x1f4e8c, 0x1f4e8c},
};

// Lookups index the table by the enum, so its rows must follow the enum.
constexpr bool colourTableInOrder() {
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        if (static_cast<std::size_t>(kColours[i].colour) != i) return false;
    }
    return kColours.size() == static_cast<std::size_t>(Colour::Count);
}
static_assert(colourTableInOrder(), "kColours must list every Colour once, in enum order");

constexpr const ColourEntry& colourEntry(Colour which) {
    return kColours[static_cast<std::size_t>(which)];
}

// The look on screen now (Theme.cpp keeps it; setScheme in Theme.h changes it).
Scheme scheme();

inline QColor colour(Colour which, Scheme look) {
    const ColourEntry& entry = colourEntry(which);
    QColor value(look == Scheme::Dark ? entry.dark : entry.light);
    value.setAlpha(entry.alpha);
    return value;
}

// The colour in the look on screen now. Painted code asks each time it
// paints, so that a change of look reaches it with the next repaint.
inline QColor colour(Colour which) { return colour(which, scheme()); }

// "#rrggbb", for rich text.
inline QString colourName(Colour which) { return colour(which).name(); }

// The charts whose series take their colours in turn from a list of their
// own: the slices of the summary's two pies and the lines of its trend.
enum class Series { Expense, Income, Trend };

inline constexpr std::array kExpenseSeries{
    Colour::Danger, Colour::Red400, Colour::Red300, Colour::Red200, Colour::Red100,
    Colour::Red600, Colour::Red700, Colour::Red800, Colour::Red900, Colour::Red950};
inline constexpr std::array kIncomeSeries{
    Colour::Asset,    Colour::Green400, Colour::Green300, Colour::Green200, Colour::Green100,
    Colour::Green600, Colour::Green700, Colour::Green800, Colour::Green900, Colour::Green950};
inline constexpr std::array kTrendSeries{
    Colour::Primary, Colour::Danger, Colour::Asset,  Colour::Warning, Colour::Cyan,
    Colour::Purple,  Colour::Pink,   Colour::Orange, Colour::Teal,    Colour::Grey600};

// The colour of a chart's series at `position` (0 first); after the list's
// last entry the list starts again.
constexpr Colour seriesColour(Series series, std::size_t position) {
    switch (series) {
        case Series::Expense:
            return kExpenseSeries[position % kExpenseSeries.size()];
        case Series::Income:
            return kIncomeSeries[position % kIncomeSeries.size()];
        case Series::Trend:
            break;
    }
    return kTrendSeries[position % kTrendSeries.size()];
}

}  // namespace saldovyn::theme
