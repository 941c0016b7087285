#include "shell/UserName.h"

#include <QStringList>

namespace saldovyn {

namespace {

NameCheck refuse(const QString& text) { return NameCheck{false, text}; }

bool allowedChar(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
    if (u == ' ' || u == '_' || u == '-') return true;
    return QStringView(u"åäöÅÄÖ").contains(c);
}

bool reserved(const QString& upper) {
    static const QStringList kFixed{"CON", "PRN", "AUX", "NUL"};
    if (kFixed.contains(upper)) return true;
    if (upper.size() == 4 && (upper.startsWith(u"COM") || upper.startsWith(u"LPT"))) {
        const QChar digit = upper.at(3);
        return digit >= u'1' && digit <= u'9';
    }
    return false;
}

}  // namespace

NameCheck checkUserName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return refuse(QStringLiteral("Användarnamn får inte vara tomt"));
    // Characters, not UTF-16 units: a letter outside the BMP counts once.
    if (trimmed.toUcs4().size() > 50) {
        return refuse(QStringLiteral("Användarnamn får max vara 50 tecken"));
    }
    if (trimmed != name) {
        return refuse(QStringLiteral("Användarnamn får inte ha mellanslag i början eller slutet"));
    }
    if (name.contains(QStringLiteral("  "))) {
        return refuse(QStringLiteral("Användarnamn får inte ha flera mellanslag i rad"));
    }
    if (name.contains(QStringLiteral(".."))) {
        return refuse(QStringLiteral("Användarnamn får inte innehålla '..'"));
    }
    for (const QChar c : QStringView(u"/\\:*?\"<>|.")) {
        if (name.contains(c)) {
            return refuse(QStringLiteral("Användarnamn får inte innehålla '%1'").arg(c));
        }
    }
    for (const QChar c : name) {
        if (!allowedChar(c)) {
            return refuse(
                QStringLiteral("Användarnamn får endast innehålla bokstäver, siffror, "
                               "mellanslag, bindestreck och understreck"));
        }
    }
    if (reserved(name.toUpper())) {
        return refuse(QStringLiteral("Detta användarnamn är reserverat och kan inte användas"));
    }
    return {};
}

}  // namespace saldovyn
