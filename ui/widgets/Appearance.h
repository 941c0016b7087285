#pragma once

#include <optional>

#include "widgets/Palette.h"

class QPalette;
class QSettings;

namespace saldovyn::theme {

// The user's choice under "Utseende" in the settings: the desktop's look,
// or always light, or always dark. It belongs to the computer, not to a
// profile: it is kept in the interface's QSettings.
enum class Appearance { System, Light, Dark };

// The choice as stored under "appearance" ("system", "light", "dark");
// System when nothing or something unknown is stored.
Appearance storedAppearance(const QSettings& settings);
void storeAppearance(QSettings& settings, Appearance choice);

// The desktop's preference as last heard, under "appearanceDesktop" ("light",
// "dark"; removed when the desktop states none): a start shows it at once,
// before the desktop has been asked again.
std::optional<Scheme> rememberedDesktopScheme(const QSettings& settings);
void rememberDesktopScheme(QSettings& settings, std::optional<Scheme> scheme);

// The look a choice shows. With System it is the desktop's preference when
// one is known, else Qt's own reading of it (Qt 6.5 and newer), else the
// platform's palette: dark when its window colour is dark.
Scheme schemeFor(Appearance choice, std::optional<Scheme> desktop, const QPalette& platform);

// The choice of this run of the program; changing it changes the look of
// every open window at once.
Appearance appearance();
void setAppearance(Appearance choice);

// What the desktop prefers (the freedesktop settings portal), or nothing
// when it states no preference or cannot be asked; with the choice System
// the look follows it at once.
void setDesktopScheme(std::optional<Scheme> scheme);

}  // namespace saldovyn::theme
