#pragma once

#include <QColor>
#include <array>
#include <cstddef>
#include <string_view>

namespace saldovyn::theme {

// Every colour of the interface, defined once. Style sheets name an entry as
// "@name"; painted code asks for colour(Colour::...). Changing a value here
// changes it on every screen.
enum class Colour {
    // Blue: primary actions, net worth, links, focus.
    Primary,
    PrimaryHover,
    PrimaryHoverBorder,
    PrimaryDark,
    PrimaryInk,
    PrimaryTint,
    InfoTint,
    InfoBorder,
    Focus,
    ProfileHover,
    // Green: assets, gains, income.
    Asset,
    AssetHover,
    AssetDark,
    AssetInk,
    AssetTint,
    AssetRowTint,
    AssetPillTint,
    // Red: liabilities, losses, deletion, errors.
    Danger,
    DangerHover,
    DangerDark,
    DangerHeader,
    DangerInk,
    DangerTint,
    DangerRowTint,
    DangerSoft,
    DangerPanel,
    DangerPanelBorder,
    // Yellow: warnings, negative savings, totals.
    Warning,
    WarningInk,
    WarningTint,
    WarningBorder,
    PendingTint,
    // Teal: equity.
    EquityInk,
    EquityTint,
    // Greys: secondary text, disabled controls, borders, text.
    Muted,
    MutedHover,
    Ink,
    InkBody,
    InkTable,
    InkHeader,
    Grey100,
    Grey150,
    Grey200,
    Grey300,
    Grey400,
    Grey500,
    PanelBorder,
    RowRule,
    ScrollHandle,
    ScrollHandleHover,
    TooltipBorder,
    // The sidebar and the window around the content.
    Slate,
    SlateLight,
    Accent,
    Content,
    // Only in charts: shades of red and green for the pies (from light 100 to
    // dark 950, the danger and asset rows between them) and more hues for
    // the lines of the category trend.
    Red100,
    Red200,
    Red300,
    Red400,
    Red800,
    Red900,
    Red950,
    Green100,
    Green200,
    Green300,
    Green400,
    Green800,
    Green900,
    Green950,
    Cyan,
    Purple,
    Pink,
    Orange,
    Teal,
    Count  // not a colour: the number of entries
};

struct ColourEntry {
    Colour colour;
    std::string_view name;  // written "@name" in a style sheet
    QRgb rgb;
};

inline constexpr std::array kColours{
    ColourEntry{Colour::Primary, "primary", 0x007bff},
    ColourEntry{Colour::PrimaryHover, "primaryHover", 0x0069d9},
    ColourEntry{Colour::PrimaryHoverBorder, "primaryHoverBorder", 0x0062cc},
    ColourEntry{Colour::PrimaryDark, "primaryDark", 0x0056b3},
    ColourEntry{Colour::PrimaryInk, "primaryInk", 0x004085},
    ColourEntry{Colour::PrimaryTint, "primaryTint", 0xe7f1ff},
    ColourEntry{Colour::InfoTint, "infoTint", 0xe7f3ff},
    ColourEntry{Colour::InfoBorder, "infoBorder", 0xb8daff},
    ColourEntry{Colour::Focus, "focus", 0x80bdff},
    ColourEntry{Colour::ProfileHover, "profileHover", 0xe9f2ff},
    ColourEntry{Colour::Asset, "asset", 0x28a745},
    ColourEntry{Colour::AssetHover, "assetHover", 0x218838},
    ColourEntry{Colour::AssetDark, "assetDark", 0x1e7e34},
    ColourEntry{Colour::AssetInk, "assetInk", 0x155724},
    ColourEntry{Colour::AssetTint, "assetTint", 0xd4edda},
    ColourEntry{Colour::AssetRowTint, "assetRowTint", 0xe7f5e9},
    ColourEntry{Colour::AssetPillTint, "assetPillTint", 0xe6f4ea},
    ColourEntry{Colour::Danger, "danger", 0xdc3545},
    ColourEntry{Colour::DangerHover, "dangerHover", 0xc82333},
    ColourEntry{Colour::DangerDark, "dangerDark", 0xa71d2a},
    ColourEntry{Colour::DangerHeader, "dangerHeader", 0xbd2130},
    ColourEntry{Colour::DangerInk, "dangerInk", 0x721c24},
    ColourEntry{Colour::DangerTint, "dangerTint", 0xf8d7da},
    ColourEntry{Colour::DangerRowTint, "dangerRowTint", 0xfce8e8},
    ColourEntry{Colour::DangerSoft, "dangerSoft", 0xfdecee},
    ColourEntry{Colour::DangerPanel, "dangerPanel", 0xfff5f5},
    ColourEntry{Colour::DangerPanelBorder, "dangerPanelBorder", 0xf1aeb5},
    ColourEntry{Colour::Warning, "warning", 0xffc107},
    ColourEntry{Colour::WarningInk, "warningInk", 0x856404},
    ColourEntry{Colour::WarningTint, "warningTint", 0xfff3cd},
    ColourEntry{Colour::WarningBorder, "warningBorder", 0xffeeba},
    ColourEntry{Colour::PendingTint, "pendingTint", 0xfff4e5},
    ColourEntry{Colour::EquityInk, "equityInk", 0x0c5460},
    ColourEntry{Colour::EquityTint, "equityTint", 0xd1ecf1},
    ColourEntry{Colour::Muted, "muted", 0x6c757d},
    ColourEntry{Colour::MutedHover, "mutedHover", 0x5a6268},
    ColourEntry{Colour::Ink, "ink", 0x212529},
    ColourEntry{Colour::InkBody, "inkBody", 0x343a40},
    ColourEntry{Colour::InkTable, "inkTable", 0x333333},
    ColourEntry{Colour::InkHeader, "inkHeader", 0x495057},
    ColourEntry{Colour::Grey100, "grey100", 0xf8f9fa},
    ColourEntry{Colour::Grey150, "grey150", 0xf1f3f5},
    ColourEntry{Colour::Grey200, "grey200", 0xe9ecef},
    ColourEntry{Colour::Grey300, "grey300", 0xdee2e6},
    ColourEntry{Colour::Grey400, "grey400", 0xced4da},
    ColourEntry{Colour::Grey500, "grey500", 0xadb5bd},
    ColourEntry{Colour::PanelBorder, "panelBorder", 0xe3e6ea},
    ColourEntry{Colour::RowRule, "rowRule", 0xeef0f2},
    ColourEntry{Colour::ScrollHandle, "scrollHandle", 0xc1c7cd},
    ColourEntry{Colour::ScrollHandleHover, "scrollHandleHover", 0x9aa2aa},
    ColourEntry{Colour::TooltipBorder, "tooltipBorder", 0xcccccc},
    ColourEntry{Colour::Slate, "slate", 0x2c3e50},
    ColourEntry{Colour::SlateLight, "slateLight", 0x34495e},
    ColourEntry{Colour::Accent, "accent", 0x3498db},
    ColourEntry{Colour::Content, "content", 0xf6f6f6},
    ColourEntry{Colour::Red100, "red100", 0xffd5dd},
    ColourEntry{Colour::Red200, "red200", 0xf8adb7},
    ColourEntry{Colour::Red300, "red300", 0xf08591},
    ColourEntry{Colour::Red400, "red400", 0xe85d6b},
    ColourEntry{Colour::Red800, "red800", 0x861520},
    ColourEntry{Colour::Red900, "red900", 0x650e17},
    ColourEntry{Colour::Red950, "red950", 0x44070e},
    ColourEntry{Colour::Green100, "green100", 0xb8f7cd},
    ColourEntry{Colour::Green200, "green200", 0x94e3ab},
    ColourEntry{Colour::Green300, "green300", 0x70cf89},
    ColourEntry{Colour::Green400, "green400", 0x4cbb67},
    ColourEntry{Colour::Green800, "green800", 0x0e3d19},
    ColourEntry{Colour::Green900, "green900", 0x07240e},
    ColourEntry{Colour::Green950, "green950", 0x000b03},
    ColourEntry{Colour::Cyan, "cyan", 0x17a2b8},
    ColourEntry{Colour::Purple, "purple", 0x6f42c1},
    ColourEntry{Colour::Pink, "pink", 0xe83e8c},
    ColourEntry{Colour::Orange, "orange", 0xfd7e14},
    ColourEntry{Colour::Teal, "teal", 0x20c997},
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

inline QColor colour(Colour which) { return QColor(colourEntry(which).rgb); }

// "#rrggbb", for rich text.
inline QString colourName(Colour which) { return colour(which).name(); }

// The charts whose series take their colours in turn from a list of their
// own: the slices of the summary's two pies and the lines of its trend.
enum class Series { Expense, Income, Trend };

inline constexpr std::array kExpenseSeries{
    Colour::Danger,      Colour::Red400,     Colour::Red300, Colour::Red200, Colour::Red100,
    Colour::DangerHover, Colour::DangerDark, Colour::Red800, Colour::Red900, Colour::Red950};
inline constexpr std::array kIncomeSeries{
    Colour::Asset,     Colour::Green400, Colour::Green300, Colour::Green200, Colour::Green100,
    Colour::AssetDark, Colour::AssetInk, Colour::Green800, Colour::Green900, Colour::Green950};
inline constexpr std::array kTrendSeries{
    Colour::Primary, Colour::Danger, Colour::Asset,  Colour::Warning, Colour::Cyan,
    Colour::Purple,  Colour::Pink,   Colour::Orange, Colour::Teal,    Colour::Muted};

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
