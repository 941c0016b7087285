/*
 * Works out whether the interface is light or dark and hands the result to setScheme(). Two
 * file-level values hold the inputs, the user's choice and the preference the desktop last stated;
 * each setter stores its value and then runs follow(), which computes the scheme anew. The
 * functions that take QSettings only read or write the stored form, so a stored value has no
 * effect until it is passed to a setter.
 */
#include "widgets/Appearance.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QStyleHints>

#include "widgets/Theme.h"

namespace saldovyn::theme {

namespace {

constexpr const char* kAppearanceKey = "appearance";
constexpr const char* kDesktopSchemeKey = "appearanceDesktop";

Appearance gChoice = Appearance::System;
std::optional<Scheme> gDesktop;

QString schemeText(Scheme scheme) {
    return scheme == Scheme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
}

std::optional<Scheme> qtColourScheme() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    switch (QGuiApplication::styleHints()->colorScheme()) {
        case Qt::ColorScheme::Dark:
            return Scheme::Dark;
        case Qt::ColorScheme::Light:
            return Scheme::Light;
        // An unknown scheme ends as nullopt, as does Qt before 6.5, and schemeFor() then goes on
        // to the palette.
        default:
            break;
    }
#endif
    return std::nullopt;
}

void follow() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // The static initialiser makes the connection on the first call only, so later calls add no
    // duplicates. That first call needs the application object: qApp is the connection's context,
    // and the connection is not tried again.
    static const bool watching = [] {
        QObject::connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, qApp,
                         [] { follow(); });
        return true;
    }();
    (void)watching;
#endif
    setScheme(schemeFor(gChoice, gDesktop, platformPalette()));
}

}  // namespace

Appearance storedAppearance(const QSettings& settings) {
    const QString text = settings.value(QLatin1String(kAppearanceKey)).toString();
    if (text == QStringLiteral("light")) return Appearance::Light;
    if (text == QStringLiteral("dark")) return Appearance::Dark;
    return Appearance::System;
}

void storeAppearance(QSettings& settings, Appearance choice) {
    switch (choice) {
        case Appearance::System:
            settings.setValue(QLatin1String(kAppearanceKey), QStringLiteral("system"));
            break;
        case Appearance::Light:
            settings.setValue(QLatin1String(kAppearanceKey), schemeText(Scheme::Light));
            break;
        case Appearance::Dark:
            settings.setValue(QLatin1String(kAppearanceKey), schemeText(Scheme::Dark));
            break;
    }
}

std::optional<Scheme> rememberedDesktopScheme(const QSettings& settings) {
    const QString text = settings.value(QLatin1String(kDesktopSchemeKey)).toString();
    if (text == schemeText(Scheme::Light)) return Scheme::Light;
    if (text == schemeText(Scheme::Dark)) return Scheme::Dark;
    return std::nullopt;
}

void rememberDesktopScheme(QSettings& settings, std::optional<Scheme> scheme) {
    if (scheme) {
        settings.setValue(QLatin1String(kDesktopSchemeKey), schemeText(*scheme));
    } else {
        // A value left behind would bring back, at the next start, a preference that the desktop
        // no longer states.
        settings.remove(QLatin1String(kDesktopSchemeKey));
    }
}

Scheme schemeFor(Appearance choice, std::optional<Scheme> desktop, const QPalette& platform) {
    switch (choice) {
        case Appearance::Light:
            return Scheme::Light;
        case Appearance::Dark:
            return Scheme::Dark;
        case Appearance::System:
            break;
    }
    if (desktop) return *desktop;
    if (const auto qt = qtColourScheme()) return *qt;
    // A window colour of #202020 has a lightness of about 0.13 and gives Dark; exactly 0.5 gives
    // Light.
    return platform.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5 ? Scheme::Dark
                                                                                 : Scheme::Light;
}

Appearance appearance() { return gChoice; }

void setAppearance(Appearance choice) {
    gChoice = choice;
    follow();
}

void setDesktopScheme(std::optional<Scheme> scheme) {
    gDesktop = scheme;
    follow();
}

}  // namespace saldovyn::theme
