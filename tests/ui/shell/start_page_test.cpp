/*
 * Covers the way from the start page into a profile: creating one, signing in to one, and opening
 * the demo. Each test prepares the disk or the backend, opens the window and then acts on the
 * cards and dialogs. Success is seen as the start page giving way to the profile and the session
 * storing its name; after a refusal the start page is still shown. Some tests change the backend
 * after open() on purpose, to see how the window copes with a list that is already loaded.
 */
#include <QPushButton>

#include "crypto/crypto_module.h"
#include "shell/PasswordPrompt.h"
#include "shell/Sidebar.h"
#include "shell_fixture.h"
#include "support/built_modules.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using StartPageTest = ShellTest;

TEST_F(StartPageTest, EmptyListShowsNoticeAndCreatesProfileFromTrimmedName) {
    open();
    EXPECT_TRUE(root().startPageShown());
    EXPECT_EQ(text("noUsersLabel"), QStringLiteral("Inga användare finns ännu."));

    click("newUserButton");
    ASSERT_NE(dialog("newUserDialog"), nullptr);
    type("userNameField", "   ");
    EXPECT_FALSE(find<QPushButton>("createButton")->isEnabled());
    // Enter with nothing but spaces does nothing at all: the dialog stays and its error line is
    // empty. The password prompt differs, as it answers Enter on an empty field with a message.
    pressEnter("userNameField");
    EXPECT_NE(dialog("newUserDialog"), nullptr);
    EXPECT_EQ(text("newUserError"), QString());

    // Added after the three spaces already in the field, which then holds "   Åsa B  ". The
    // profile must come out as "Åsa B", trimmed at both ends.
    type("userNameField", QStringLiteral("Åsa B  "));
    pressEnter("userNameField");

    EXPECT_EQ(dialog("newUserDialog"), nullptr);
    EXPECT_FALSE(root().startPageShown());
    EXPECT_EQ(root().currentView(), ViewKey::Overview);
    EXPECT_EQ(session->storedUser(), "Åsa B");
    EXPECT_FALSE(session->getSessionPassword().has_value());
    EXPECT_EQ(text("userIndicator"), QStringLiteral("Åsa B"));
    EXPECT_TRUE(std::filesystem::exists(home.data_dir() / "users" / "Åsa B" / "balances.json"));
    EXPECT_EQ(root().profileNames(), QStringList{QStringLiteral("Åsa B")});
}

TEST_F(StartPageTest, CreateRefusesInvalidAndTakenNamesInTheErrorLine) {
    createProfile("Anna");
    const auto balances = home.data_dir() / "users" / "Anna" / "balances.json";
    // The exact bytes are kept to show that trying to create "Anna" again leaves the existing
    // profile's data untouched.
    const std::string before = slurp(balances);
    open();

    struct Case {
        QString typed;
        QString error;
    } const cases[] = {
        {"a/b", QStringLiteral("Användarnamn får inte innehålla '/'")},
        {"COM3", QStringLiteral("Detta användarnamn är reserverat och kan inte användas")},
        {"Anna", QStringLiteral("Användaren 'Anna' finns redan")},
    };
    for (const Case& c : cases) {
        click("newUserButton");
        type("userNameField", c.typed);
        click("createButton");
        EXPECT_EQ(text("newUserError"), c.error) << c.typed.toStdString();
        EXPECT_TRUE(root().startPageShown());
        // Closes the dialog so that the next round starts from a new one; type() would otherwise
        // add to the refused name.
        click("cancelButton");
        EXPECT_EQ(dialog("newUserDialog"), nullptr);
    }
    EXPECT_EQ(slurp(balances), before);
    // Used as a path, "a/b" would have made a folder "a", so its absence shows that the name was
    // refused before anything was written.
    EXPECT_FALSE(std::filesystem::exists(home.data_dir() / "users" / "a"));
    EXPECT_FALSE(std::filesystem::exists(home.data_dir() / "users" / "COM3"));
}

TEST_F(StartPageTest, ProtectedProfileAsksForItsPassword) {
    createProfile("Anna");
    createProfile("Bo");
    protect("Anna", "hemligt");
    open();
    EXPECT_EQ(icon("Anna"), QStringLiteral("🔒"));
    EXPECT_EQ(icon("Bo"), QStringLiteral("👤"));

    click("profile:Anna");
    ASSERT_NE(dialog("passwordPrompt"), nullptr);
    // The button is disabled while the field is empty, but Enter still gets through and is
    // answered in the error line.
    EXPECT_FALSE(find<QPushButton>("signInButton")->isEnabled());
    pressEnter("passwordField");
    EXPECT_EQ(text("passwordError"), QStringLiteral("Ange lösenord"));

    type("passwordField", "fel");
    click("signInButton");
    EXPECT_EQ(text("passwordError"), QStringLiteral("Fel lösenord"));
    // A refused password is removed from the field. If it stayed, the next attempt would send
    // "felhemligt".
    EXPECT_EQ(find<QLineEdit>("passwordField")->text(), QString());
    EXPECT_TRUE(root().startPageShown());

    type("passwordField", "hemligt");
    pressEnter("passwordField");
    EXPECT_EQ(dialog("passwordPrompt"), nullptr);
    EXPECT_FALSE(root().startPageShown());
    EXPECT_EQ(session->storedUser(), "Anna");
    ASSERT_TRUE(session->getSessionPassword().has_value());
    EXPECT_EQ(*session->getSessionPassword(), "hemligt");
    // Memory only: the persistent store never sees it.
    settings->sync();
    EXPECT_EQ(slurp(home.path() / "settings.ini").find("hemligt"), std::string::npos);
}

TEST_F(StartPageTest, WithoutTheEncryptionModuleTheSignInSaysSoInSwedish) {
    createProfile("Anna");
    protect("Anna", "hemligt");
    open();
    // Made after protect() and open(), so that the sign-in is what meets the missing module. It
    // stays in scope to the end of the test.
    const UnusableModule module(kCryptoModuleFile, Unusable::Missing);
    click("profile:Anna");
    type("passwordField", "hemligt");
    click("signInButton");
    // The message must differ from the one for a wrong password, as the password typed here is the
    // right one.
    EXPECT_EQ(text("passwordError"), QString::fromUtf8(kCryptoModuleMissingText));
    EXPECT_NE(dialog("passwordPrompt"), nullptr);
    EXPECT_TRUE(root().startPageShown());
    EXPECT_FALSE(session->getSessionPassword().has_value());
}

TEST_F(StartPageTest, ProfileProtectedAfterTheListLoadedStillAsks) {
    createProfile("Anna");
    open();
    EXPECT_EQ(icon("Anna"), QStringLiteral("👤"));
    // Protected behind the window's back: the card still shows an open profile when it is clicked.
    // The prompt must appear all the same, and the icon then catches up.
    protect("Anna", "hemligt");

    click("profile:Anna");
    EXPECT_NE(dialog("passwordPrompt"), nullptr);
    EXPECT_TRUE(root().startPageShown());
    EXPECT_EQ(icon("Anna"), QStringLiteral("🔒"));
}

TEST_F(StartPageTest, PromptClosesOnBackdropAndEscape) {
    createProfile("Anna");
    protect("Anna", "hemligt");
    open();
    click("profile:Anna");
    OverlayDialog* prompt = dialog("passwordPrompt");
    ASSERT_NE(prompt, nullptr);
    // The point is in the overlay's own coordinates, close to its top left corner and outside the
    // prompt's panel. The click does not go through click(), so the wait has to follow by hand.
    QTest::mouseClick(prompt, Qt::LeftButton, {}, QPoint(5, 5));
    waitForViews();
    EXPECT_EQ(dialog("passwordPrompt"), nullptr);

    click("profile:Anna");
    // Sent to the field and not to the dialog, since that is where the focus is while a user
    // types.
    QTest::keyClick(find<QLineEdit>("passwordField"), Qt::Key_Escape);
    waitForViews();
    EXPECT_EQ(dialog("passwordPrompt"), nullptr);
    EXPECT_TRUE(root().startPageShown());
}

TEST_F(StartPageTest, DemoOpensTheDemoProfile) {
    open();
    // No profile has been created before this, so the button has to provide the demo profile as
    // well as open it.
    click("demoButton");
    EXPECT_TRUE(dialogs.notices.isEmpty()) << dialogs.notices.join('\n').toStdString();
    EXPECT_FALSE(root().startPageShown());
    EXPECT_EQ(session->storedUser(), "demo");
    EXPECT_TRUE(root().profileNames().contains("demo"));
}

TEST_F(StartPageTest, DemoFailureShowsNotice) {
    // A plain file where the demo profile's folder belongs makes the loading fail, which must end
    // in a notice on the start page.
    spit(home.data_dir() / "users" / "demo", "not a folder");
    open();
    click("demoButton");
    EXPECT_EQ(dialogs.notices, QStringList{QStringLiteral("Kunde inte ladda demo-användare")});
    EXPECT_TRUE(root().startPageShown());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
