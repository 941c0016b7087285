/*
 * Answers Qt's requests for the texts of standard dialog buttons from a fixed table of English and
 * Swedish pairs.
 */
#include "shell/StandardTextTranslator.h"

#include <cstring>

namespace saldovyn {

namespace {

struct Entry {
    const char* source;
    const char* swedish;
};

// The source must match Qt's text to the byte, mnemonic ampersands included: "&Yes" is found here,
// "Yes" is not.
constexpr Entry kButtonTexts[] = {
    {"OK", "OK"},
    {"Save", "Spara"},
    {"Save All", "Spara alla"},
    {"Open", "Öppna"},
    {"&Yes", "&Ja"},
    {"Yes to &All", "Ja till &alla"},
    {"&No", "&Nej"},
    {"N&o to All", "N&ej till alla"},
    {"Abort", "Avbryt"},
    {"Retry", "Försök igen"},
    {"Ignore", "Ignorera"},
    {"Close", "Stäng"},
    {"Cancel", "Avbryt"},
    {"Discard", "Förkasta"},
    {"Help", "Hjälp"},
    {"Apply", "Verkställ"},
    {"Reset", "Återställ"},
    {"Restore Defaults", "Återställ standardvärden"},
};

}  // namespace

QString StandardTextTranslator::translate(const char* context, const char* sourceText,
                                          const char*, int) const {
    if (context == nullptr || sourceText == nullptr ||
        std::strcmp(context, "QPlatformTheme") != 0) {
        // A null string means "not translated here" and makes Qt ask the next installed
        // translator.
        return {};
    }
    for (const Entry& entry : kButtonTexts) {
        if (std::strcmp(sourceText, entry.source) == 0) return QString::fromUtf8(entry.swedish);
    }
    return {};
}

}  // namespace saldovyn
