/*
 * Runs a typed profile name through the backend's username_refusal and turns the rule it breaks
 * into a Swedish message. A name without a refusal gets the default NameCheck, which is valid and
 * has no error text.
 */
#include "shell/UserName.h"

#include "profiles/username.h"

namespace saldovyn {

NameCheck checkUserName(const QString& name) {
    // The rule is the backend's, with the letters a user is asked to type.
    const auto refusal = username_refusal(name.toStdString(), UsernameLetters::Swedish);
    if (!refusal) return {};
    auto refuse = [](const QString& text) { return NameCheck{false, text}; };
    switch (refusal->rule) {
        case UsernameRule::Empty:
            return refuse(QStringLiteral("Användarnamn får inte vara tomt"));
        case UsernameRule::TooLong:
            // The limit is written into the text and not taken from the refusal, so a change of
            // the backend's limit needs a change here too.
            return refuse(QStringLiteral("Användarnamn får max vara 50 tecken"));
        case UsernameRule::EdgeWhiteSpace:
            return refuse(
                QStringLiteral("Användarnamn får inte ha mellanslag i början eller slutet"));
        case UsernameRule::ConsecutiveSpaces:
            return refuse(QStringLiteral("Användarnamn får inte ha flera mellanslag i rad"));
        case UsernameRule::DoubleDot:
            return refuse(QStringLiteral("Användarnamn får inte innehålla '..'"));
        case UsernameRule::ForbiddenCharacter:
            // The character arrives as a UTF-8 string, so one that takes several bytes is still
            // shown whole.
            return refuse(QStringLiteral("Användarnamn får inte innehålla '%1'")
                              .arg(QString::fromStdString(refusal->character)));
        case UsernameRule::InvalidCharacter:
            return refuse(
                QStringLiteral("Användarnamn får endast innehålla bokstäver, siffror, "
                               "mellanslag, bindestreck och understreck"));
        case UsernameRule::Reserved:
            return refuse(QStringLiteral("Detta användarnamn är reserverat och kan inte användas"));
    }
    return {};
}

}  // namespace saldovyn
