/*
 * Runs checkUserName() over a table of names and compares both the verdict and the exact Swedish
 * message. The table fixes the rules and also their order, since several names break more than one
 * rule and the first broken rule is the one reported. No window or backend is needed.
 */
#include <gtest/gtest.h>

#include "shell/UserName.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

struct Case {
    QString name;
    QString error;  // empty: valid
};

TEST(CheckUserName, RulesInOrder) {
    const QString tomt = QStringLiteral("Användarnamn får inte vara tomt");
    const QString max = QStringLiteral("Användarnamn får max vara 50 tecken");
    const QString edge =
        QStringLiteral("Användarnamn får inte ha mellanslag i början eller slutet");
    const QString spaces = QStringLiteral("Användarnamn får inte ha flera mellanslag i rad");
    const QString dots = QStringLiteral("Användarnamn får inte innehålla '..'");
    auto contains = [](const QString& c) {
        return QStringLiteral("Användarnamn får inte innehålla '%1'").arg(c);
    };
    const QString chars = QStringLiteral(
        "Användarnamn får endast innehålla bokstäver, siffror, mellanslag, bindestreck och "
        "understreck");
    const QString reserved =
        QStringLiteral("Detta användarnamn är reserverat och kan inte användas");

    // Order: 51 letters plus "/" reports the length, "../x" the dots and not the slash, and three
    // spaces an empty name. Fifty "ö" pass, so characters are counted and not UTF-8 bytes. Of the
    // accented letters, "Å" is accepted while "ë" and "É" are not. Reserved names match in any
    // case but as a whole, so "lpt9" is refused while "COM10", "COM0" and "CONSOLE" pass.
    const Case cases[] = {
        {"", tomt},
        {"   ", tomt},
        {QString(50, u'a'), {}},
        {QString(50, u'ö'), {}},
        {QString(51, u'a'), max},
        {QString(51, u'a') + "/", max},
        {" Anna", edge},
        {"Anna\t", edge},
        {"Anna  B", spaces},
        {"a..b", dots},
        {"../x", dots},
        {"a.b", contains(".")},
        {"a/b", contains("/")},
        {"a\\b", contains("\\")},
        {"a*b:c", contains(":")},
        {"a?b", contains("?")},
        {"a\"b", contains("\"")},
        {"a<b", contains("<")},
        {"a|b", contains("|")},
        {QStringLiteral("Åsa_B-2"), {}},
        {"Anna Berg", {}},
        {QStringLiteral("Zoë"), chars},
        {QStringLiteral("Émile"), chars},
        {"a#b", chars},
        {QStringLiteral("a\u00A0b"), chars},
        {"COM1", reserved},
        {"lpt9", reserved},
        {"Con", reserved},
        {"nul", reserved},
        {"COM10", {}},
        {"COM0", {}},
        {"CONSOLE", {}},
    };
    for (const Case& c : cases) {
        const NameCheck check = checkUserName(c.name);
        // A name counts as valid exactly when its row has no error text, so the table needs no
        // separate flag.
        EXPECT_EQ(check.valid, c.error.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(check.error.toStdString(), c.error.toStdString()) << c.name.toStdString();
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
