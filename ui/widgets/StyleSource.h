#pragma once

#include <QColor>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "widgets/Theme.h"

// The style sheets' compile-time checker: a sheet is a StyleSource, whose
// role selectors and colour names are checked while compiling
// (widgets/StyleSheets.cpp holds the sheets).
namespace saldovyn::theme {

namespace style_check {

constexpr bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The length of the name that starts at `at` (letters and digits).
constexpr std::size_t nameLength(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isNameChar(text[end])) ++end;
    return end - at;
}

constexpr bool isRoleName(std::string_view name) {
    return std::any_of(kRoles.begin(), kRoles.end(),
                       [&](const RoleEntry& entry) { return entry.name == name; });
}

// The palette index of the named colour, or kColours.size(). An index rather
// than a pointer: GCC cannot evaluate a pointer's test against null at compile
// time in a build with -fsanitize=undefined.
constexpr std::size_t colourIndex(std::string_view name) {
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        if (kColours[i].name == name) return i;
    }
    return kColours.size();
}

constexpr bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A colour written out rather than named from the palette: "#rgb" and its
// longer forms (a selector "#name" is a name, not hex digits alone), rgb() and
// rgba(), and Qt's colour words. Transparency is written "transparent".
constexpr bool hasLiteralColour(std::string_view text) {
    for (std::size_t at = text.find('#'); at != std::string_view::npos;
         at = text.find('#', at + 1)) {
        std::size_t digits = 0;
        while (at + 1 + digits < text.size() && isHexDigit(text[at + 1 + digits])) ++digits;
        const bool nameGoesOn = at + 1 + digits < text.size() && isNameChar(text[at + 1 + digits]);
        if (!nameGoesOn && (digits == 3 || digits == 4 || digits == 6 || digits == 8)) return true;
    }
    for (std::string_view word : {"rgb(", "rgba(", "hsl(", "hsv(", "white", "black", "gray", "grey",
                                  "red", "green", "blue", "yellow"}) {
        for (std::size_t at = text.find(word); at != std::string_view::npos;
             at = text.find(word, at + 1)) {
            const bool startsWord = at == 0 || !(isNameChar(text[at - 1]) || text[at - 1] == '-' ||
                                                 text[at - 1] == '@');
            const std::size_t end = at + word.size();
            const bool endsWord = word.back() == '(' || end == text.size() ||
                                  !(isNameChar(text[end]) || text[end] == '-');
            if (startsWord && endsWord) return true;
        }
    }
    return false;
}

inline QString cssColour(const QColor& colour) {
    if (colour.alpha() == 255) return colour.name();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'g', 3);
}

}  // namespace style_check

// Style sheet text whose role selectors and colour names are checked while
// compiling: a role missing from Role, a colour missing from the palette or a
// colour written out makes the sheet's definition ill-formed (the throws are never reached at
// run time). Role selectors are written [role="name"], colours @name.
class StyleSource {
public:
    consteval explicit StyleSource(const char* text) : text_(text) {
        constexpr std::string_view key = "role=";
        for (std::size_t at = text_.find(key); at != std::string_view::npos;
             at = text_.find(key, at + 1)) {
            const std::size_t begin = at + key.size() + 1;
            if (begin > text_.size() || text_[begin - 1] != '"')
                throw "write a role selector as [role=\"name\"]";
            const std::size_t length = style_check::nameLength(text_, begin);
            if (begin + length >= text_.size() || text_[begin + length] != '"' ||
                !style_check::isRoleName(text_.substr(begin, length))) {
                throw "the style sheet names a role that Role does not have";
            }
        }
        for (std::size_t at = text_.find('@'); at != std::string_view::npos;
             at = text_.find('@', at + 1)) {
            if (style_check::colourIndex(text_.substr(
                    at + 1, style_check::nameLength(text_, at + 1))) == kColours.size()) {
                throw "the style sheet names a colour that the palette does not have";
            }
        }
        if (style_check::hasLiteralColour(text_)) {
            throw "the style sheet writes a colour itself: name a palette row (@name) instead";
        }
    }

    // The text with each @name replaced by the colour's #rrggbb (or rgba()
    // for a translucent row) in the given look.
    QString expand(Scheme look) const {
        QString out;
        out.reserve(static_cast<qsizetype>(text_.size()));
        std::size_t done = 0;
        for (std::size_t at = text_.find('@'); at != std::string_view::npos;
             at = text_.find('@', done)) {
            out += QString::fromUtf8(text_.data() + done, static_cast<qsizetype>(at - done));
            const std::size_t length = style_check::nameLength(text_, at + 1);
            out += style_check::cssColour(colour(
                kColours[style_check::colourIndex(text_.substr(at + 1, length))].colour, look));
            done = at + 1 + length;
        }
        out += QString::fromUtf8(text_.data() + done, static_cast<qsizetype>(text_.size() - done));
        return out;
    }

private:
    std::string_view text_;
};

}  // namespace saldovyn::theme
