#pragma once

#include <QObject>
#include <QPalette>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "widgets/Palette.h"

class QWidget;

namespace saldovyn::theme {

// The looks a widget can opt into. A widget carries its role in the dynamic
// property "role", whose value is the role's name below; the style sheets key
// on that value, and a sheet naming a role missing here does not compile.
enum class Role {
    Body,
    Muted,
    Small,
    Heading,
    Loading,
    Error,
    Warning,
    Mono,
    Panel,
    DangerPanel,
    PanelTitle,
    DangerTitle,
    Primary,
    Secondary,
    Danger,
    Outline,
    Success,
    Field,
    Switch,
    DialogPanel,
    DialogTitle,
    SidebarBrand,
    SidebarTitle,
    SidebarRule,
    UserIndicator,
    Nav,
    Logout,
    StartCard,
    StartBrand,
    StartTitle,
    StartSubtitle,
    StartHeading,
    Profile,
    HelpSection,
    GoalBox,
    GoalTitle,
    GoalQuestion,
    CardLabel,
    CardValue,
    CardLine,
    Tab,
    Toolbar,
    MenuItem,
    InstructionsTitle,
    SectionTitle,
    ColumnHeading,
    RowRule,
    AccountName,
    AccountOrder,
    Badge,
    RowButton,
    RowDanger,
    Toggle,
    Pill,
    PillActive,
    PillGrey,
    SuggestionPill,
    Cross,
    MonthTitle,
    SectionLabel,
    Chip,
    EmptyLine,
    WarningTitle,
    Card,
    PickerPanel,
    WarningsBox,
    DuplicatesBox,
    Paste,
    DialogSection,
    Segment,
    UndoBar,
    Count  // not a role: the number of roles
};

struct RoleEntry {
    Role role;
    std::string_view name;  // the value of the "role" property
};

inline constexpr std::array kRoles{
    RoleEntry{Role::Body, "body"},
    RoleEntry{Role::Muted, "muted"},
    RoleEntry{Role::Small, "small"},
    RoleEntry{Role::Heading, "heading"},
    RoleEntry{Role::Loading, "loading"},
    RoleEntry{Role::Error, "error"},
    RoleEntry{Role::Warning, "warning"},
    RoleEntry{Role::Mono, "mono"},
    RoleEntry{Role::Panel, "panel"},
    RoleEntry{Role::DangerPanel, "dangerPanel"},
    RoleEntry{Role::PanelTitle, "panelTitle"},
    RoleEntry{Role::DangerTitle, "dangerTitle"},
    RoleEntry{Role::Primary, "primary"},
    RoleEntry{Role::Secondary, "secondary"},
    RoleEntry{Role::Danger, "danger"},
    RoleEntry{Role::Outline, "outline"},
    RoleEntry{Role::Success, "success"},
    RoleEntry{Role::Field, "field"},
    RoleEntry{Role::Switch, "switch"},
    RoleEntry{Role::DialogPanel, "dialogPanel"},
    RoleEntry{Role::DialogTitle, "dialogTitle"},
    RoleEntry{Role::SidebarBrand, "sidebarBrand"},
    RoleEntry{Role::SidebarTitle, "sidebarTitle"},
    RoleEntry{Role::SidebarRule, "sidebarRule"},
    RoleEntry{Role::UserIndicator, "userIndicator"},
    RoleEntry{Role::Nav, "nav"},
    RoleEntry{Role::Logout, "logout"},
    RoleEntry{Role::StartCard, "startCard"},
    RoleEntry{Role::StartBrand, "startBrand"},
    RoleEntry{Role::StartTitle, "startTitle"},
    RoleEntry{Role::StartSubtitle, "startSubtitle"},
    RoleEntry{Role::StartHeading, "startHeading"},
    RoleEntry{Role::Profile, "profile"},
    RoleEntry{Role::HelpSection, "helpSection"},
    RoleEntry{Role::GoalBox, "goalBox"},
    RoleEntry{Role::GoalTitle, "goalTitle"},
    RoleEntry{Role::GoalQuestion, "goalQuestion"},
    RoleEntry{Role::CardLabel, "cardLabel"},
    RoleEntry{Role::CardValue, "cardValue"},
    RoleEntry{Role::CardLine, "cardLine"},
    RoleEntry{Role::Tab, "tab"},
    RoleEntry{Role::Toolbar, "toolbar"},
    RoleEntry{Role::MenuItem, "menuItem"},
    RoleEntry{Role::InstructionsTitle, "instructionsTitle"},
    RoleEntry{Role::SectionTitle, "sectionTitle"},
    RoleEntry{Role::ColumnHeading, "columnHeading"},
    RoleEntry{Role::RowRule, "rowRule"},
    RoleEntry{Role::AccountName, "accountName"},
    RoleEntry{Role::AccountOrder, "accountOrder"},
    RoleEntry{Role::Badge, "badge"},
    RoleEntry{Role::RowButton, "rowButton"},
    RoleEntry{Role::RowDanger, "rowDanger"},
    RoleEntry{Role::Toggle, "toggle"},
    RoleEntry{Role::Pill, "pill"},
    RoleEntry{Role::PillActive, "pillActive"},
    RoleEntry{Role::PillGrey, "pillGrey"},
    RoleEntry{Role::SuggestionPill, "suggestionPill"},
    RoleEntry{Role::Cross, "cross"},
    RoleEntry{Role::MonthTitle, "monthTitle"},
    RoleEntry{Role::SectionLabel, "sectionLabel"},
    RoleEntry{Role::Chip, "chip"},
    RoleEntry{Role::EmptyLine, "emptyLine"},
    RoleEntry{Role::WarningTitle, "warningTitle"},
    RoleEntry{Role::Card, "card"},
    RoleEntry{Role::PickerPanel, "pickerPanel"},
    RoleEntry{Role::WarningsBox, "warningsBox"},
    RoleEntry{Role::DuplicatesBox, "duplicatesBox"},
    RoleEntry{Role::Paste, "paste"},
    RoleEntry{Role::DialogSection, "dialogSection"},
    RoleEntry{Role::Segment, "segment"},
    RoleEntry{Role::UndoBar, "undoBar"},
};

constexpr bool roleTableInOrder() {
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        if (static_cast<std::size_t>(kRoles[i].role) != i) return false;
    }
    return kRoles.size() == static_cast<std::size_t>(Role::Count);
}
static_assert(roleTableInOrder(), "kRoles must list every Role once, in enum order");

constexpr std::string_view roleName(Role role) {
    return kRoles[static_cast<std::size_t>(role)].name;
}

// The style sheets: the shared one on the window, and those a view or panel
// installs on itself for the looks only it uses.
enum class Sheet {
    Window,
    Transactions,
    Overview,
    Accounts,
    BalanceImport,
    MonthlyTable,
    MonthlyTableFrozen,
    ChartTooltip,
    UsageWarning,
    Count  // not a sheet: the number of sheets
};

// The sheet's text with every colour filled in from the palette, in the look
// on screen or in the given one; built once per look.
const QString& styleSheet(Sheet sheet);
const QString& styleSheet(Sheet sheet, Scheme look);

// Installs the shared style sheet on a top-level widget, and Qt's own widgets'
// palette (menus, scroll bars, plain labels) for the look on screen.
void applyTheme(QWidget* topLevel);
// Installs a view's own sheet on the view (or a panel it opens over the window,
// which does not inherit the view's sheet).
void applyStyle(QWidget* widget, Sheet sheet);
// Several sheets on one widget, in the order given.
void applyStyles(QWidget* widget, std::initializer_list<Sheet> sheets);

// The palette Qt's own widgets draw with in a look, made from the rows above.
QPalette widgetPalette(Scheme look);
// The palette the platform gave the application before the interface put
// its own in place: how the desktop looks when it says nothing else.
const QPalette& platformPalette();

// Changes the look on screen: Qt's palette, every sheet installed with the
// functions above (filled in again), then whoever asked with onSchemeChange,
// and a repaint of every widget, so that painted code asks for its colours
// again. Nothing happens when the look is already on screen.
void setScheme(Scheme look);

// Calls `changed` after every change of look, for as long as `context` lives:
// for what was built with the colours of the old look (a chart's series).
void onSchemeChange(QObject* context, std::function<void()> changed);

// The signal behind onSchemeChange.
class SchemeSignal : public QObject {
    Q_OBJECT
signals:
    void changed();
};

// Sets the "role" property that the style sheet keys on, re-polishing the
// widget when it already has a style.
void setRole(QWidget* widget, Role role);
// Sets a boolean style property (e.g. "current") and re-polishes.
void setStyleFlag(QWidget* widget, const char* name, bool value);

}  // namespace saldovyn::theme
