/*
 * Exercises the settings view against the real backend and checks both sides of each change: what
 * the window shows, and what the backend, the session or the disk holds afterwards. Most tests
 * enter through openSettings(), which needs the profile, and its password if it has one, to be set
 * up already. Setting or changing a password, renaming, deleting and switching transactions all
 * end at the start page, while removing a password stays in the view. Dialogs show a refusal in
 * their own error line and stay open, so a test can correct the fields and try again.
 */
#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>

#include "shell_fixture.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

class SettingsTest : public ShellTest {
protected:
    // Opens the window, signs in and waits until the paths have been loaded. An ASSERT that fails
    // in here ends this helper and not the calling test, which then runs on with the failure
    // recorded.
    void openSettings(const QString& user, const QString& password = {}) {
        open();
        signIn(user, password);
        click("nav:settings");
        ASSERT_NE(find<QWidget>("view:settings"), nullptr);
        ASSERT_NE(find<QLabel>("financePath"), nullptr) << "settings still loading";
    }
    // A call that fails gives false, just as a profile without a password does.
    bool hasPassword(const std::string& user) {
        auto answer = client->hasPassword(user);
        return answer.ok() && *answer;
    }
};

TEST_F(SettingsTest, ShowsPathsAndLastProfileRule) {
    createProfile("Anna");
    open();
    signIn("Anna");
    // Calls navigate() directly because click() waits for the views, and the loading text would be
    // gone before it could be read.
    root().navigate(ViewKey::Settings);
    EXPECT_EQ(text("loadingLabel"), QStringLiteral("Laddar..."));
    EXPECT_EQ(find<QLabel>("financePath"), nullptr);
    waitForViews();
    EXPECT_EQ(find<QLabel>("loadingLabel"), nullptr);

    const QString base = QString::fromStdString((home.data_dir() / "users" / "Anna").string());
    EXPECT_EQ(text("financePath"), base + "/balances.json");
    EXPECT_EQ(text("transactionsPath"), base + "/transactions.json");
    // Anna is the only profile here, so the button is disabled and the description ends with the
    // reason.
    EXPECT_FALSE(find<QPushButton>("deleteUserButton")->isEnabled());
    EXPECT_TRUE(text("deleteDescription").endsWith(" Du kan inte ta bort den sista användaren."));
    EXPECT_EQ(find<QPushButton>("deleteUserButton")->text(),
              QStringLiteral("Ta bort användare \"Anna\""));
}

TEST_F(SettingsTest, SettingPasswordEndsAtStartPageWithLock) {
    createProfile("Anna");
    openSettings("Anna");
    click("setPasswordButton");
    ASSERT_NE(dialog("passwordDialog"), nullptr);

    // The cases also fix the order of the checks. "abc" with "xyz" is both too short and
    // different, and the length is what gets reported; an empty password is reported as missing
    // and not as too short.
    struct Case {
        QString next, confirm, error;
    } const refusals[] = {
        {"", "", QStringLiteral("Ange ett nytt lösenord")},
        {"abc", "xyz", QStringLiteral("Lösenordet måste vara minst 4 tecken")},
        {"abcd", "abce", QStringLiteral("Lösenorden matchar inte")},
    };
    for (const Case& c : refusals) {
        // type() adds to what the field holds, so without clearing, the second round would build
        // on the text of the first.
        find<QLineEdit>("newPasswordField")->clear();
        find<QLineEdit>("confirmPasswordField")->clear();
        type("newPasswordField", c.next);
        type("confirmPasswordField", c.confirm);
        click("saveButton");
        EXPECT_EQ(text("passwordDialogError"), c.error) << c.next.toStdString();
    }
    EXPECT_FALSE(hasPassword("Anna"));

    // The new password still holds "abcd" from the last refusal, so replacing "abce" in the
    // confirmation is enough to make the two match.
    find<QLineEdit>("confirmPasswordField")->clear();
    type("confirmPasswordField", "abcd");
    pressEnter("confirmPasswordField");
    EXPECT_TRUE(hasPassword("Anna"));
    EXPECT_TRUE(root().startPageShown());
    // The new password is not kept for the session: the user is back at the start page and has to
    // sign in with it. The lock on the card shows that the list knows about the change.
    EXPECT_FALSE(session->getSessionPassword().has_value());
    EXPECT_EQ(icon("Anna"), QStringLiteral("🔒"));
}

TEST_F(SettingsTest, ChangeWithWrongCurrentPasswordIsRefused) {
    createProfile("Anna");
    protect("Anna", "gammalt");
    openSettings("Anna", "gammalt");
    click("changePasswordButton");
    ASSERT_NE(dialog("passwordDialog"), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>("currentPasswordField"));

    // The current password is left empty at first, which gives a different message from a wrong
    // one.
    type("newPasswordField", "nyttnytt");
    type("confirmPasswordField", "nyttnytt");
    click("saveButton");
    EXPECT_EQ(text("passwordDialogError"), QStringLiteral("Ange ditt nuvarande lösenord"));
    type("currentPasswordField", "fel");
    click("saveButton");
    EXPECT_EQ(text("passwordDialogError"), QStringLiteral("Fel nuvarande lösenord"));
    EXPECT_NE(dialog("passwordDialog"), nullptr);
    EXPECT_FALSE(root().startPageShown());

    // Cleared so that the right password is not typed after the refused one, as in "felgammalt".
    find<QLineEdit>("currentPasswordField")->clear();
    type("currentPasswordField", "gammalt");
    click("saveButton");
    EXPECT_TRUE(root().startPageShown());
    // Asks the backend whether the new password opens the profile, since the start page alone
    // would not show which password now applies.
    auto verified =
        client->callBool("verify_user_password", {{"userName", "Anna"}, {"password", "nyttnytt"}});
    EXPECT_TRUE(verified.ok() && *verified);
}

TEST_F(SettingsTest, RemovingPasswordStaysInTheProfile) {
    createProfile("Anna");
    protect("Anna", "hemligt");
    openSettings("Anna", "hemligt");
    click("removePasswordButton");
    ASSERT_NE(dialog("removePasswordDialog"), nullptr);
    click("confirmButton");

    // Removal leaves the user signed in, but the session forgets the password and the view offers
    // to set one in place of the remove button.
    EXPECT_EQ(dialog("removePasswordDialog"), nullptr);
    EXPECT_FALSE(hasPassword("Anna"));
    EXPECT_FALSE(root().startPageShown());
    EXPECT_FALSE(session->getSessionPassword().has_value());
    EXPECT_NE(find<QPushButton>("setPasswordButton"), nullptr);
    EXPECT_EQ(find<QPushButton>("removePasswordButton"), nullptr);
}

// The backend's failure goes to the console in English; the user reads Swedish.
TEST_F(SettingsTest, RemovingPasswordThatFailsSaysSoInSwedish) {
    createProfile("Anna");
    protect("Anna", "hemligt");
    // Signs in while the files are intact. The damage below comes afterwards, so that it is the
    // removal that meets it.
    openSettings("Anna", "hemligt");
    // A file that the password cannot open (damaged): the backend refuses.
    spit(home.data_dir() / "users" / "Anna" / "transactions.json", "inte krypterat");
    click("removePasswordButton");
    ASSERT_NE(dialog("removePasswordDialog"), nullptr);
    click("confirmButton");

    // The dialog stays open with the error in it, and the profile is still protected after the
    // failed attempt.
    ASSERT_NE(dialog("removePasswordDialog"), nullptr);
    EXPECT_EQ(text("confirmError"), QStringLiteral("Kunde inte ta bort lösenordsskyddet"));
    EXPECT_TRUE(hasPassword("Anna"));
}

TEST_F(SettingsTest, RenameRefusesSlashWithoutBackendAndThenRenames) {
    createProfile("Anna");
    createProfile("Bo");
    openSettings("Anna");
    click("renameButton");
    ASSERT_NE(dialog("renameDialog"), nullptr);
    EXPECT_EQ(find<QLineEdit>("newNameField")->text(), "Anna");

    type("newNameField", "/x");
    click("renameConfirmButton");
    EXPECT_EQ(text("renameError"), QStringLiteral("Användarnamn får inte innehålla '/'"));

    find<QLineEdit>("newNameField")->clear();
    type("newNameField", "Bo");
    click("renameConfirmButton");
    EXPECT_EQ(text("renameError"), QStringLiteral("Användaren 'Bo' finns redan"));

    // The spaces around the name are dropped and the one inside is kept: " Anna Berg " is stored
    // and listed as "Anna Berg".
    find<QLineEdit>("newNameField")->clear();
    type("newNameField", " Anna Berg ");
    click("renameConfirmButton");
    EXPECT_TRUE(root().startPageShown());
    // The stored user follows the rename, so it does not point at a name that no longer exists.
    EXPECT_EQ(session->storedUser(), "Anna Berg");
    EXPECT_EQ(root().profileNames(), (QStringList{"Anna Berg", "Bo"}));
}

TEST_F(SettingsTest, DeleteEndsAtStartPageWithFreshList) {
    createProfile("Anna");
    createProfile("Bo");
    openSettings("Anna");
    // With a second profile present the sentence about the last user is absent and deletion is
    // allowed.
    EXPECT_FALSE(text("deleteDescription").contains("sista"));
    click("deleteUserButton");
    ASSERT_NE(dialog("deleteUserDialog"), nullptr);
    // Cancelling must leave the folder on disk; the dialog is then opened again for the real
    // deletion.
    click("cancelButton");
    EXPECT_TRUE(std::filesystem::exists(home.data_dir() / "users" / "Anna"));

    click("deleteUserButton");
    click("confirmButton");
    EXPECT_TRUE(root().startPageShown());
    EXPECT_FALSE(std::filesystem::exists(home.data_dir() / "users" / "Anna"));
    EXPECT_EQ(root().profileNames(), QStringList{"Bo"});
    EXPECT_EQ(find<QPushButton>("profile:Anna"), nullptr);
}

TEST_F(SettingsTest, SwitchingTransactionsReloadsTheWholeInterface) {
    createProfile("Anna");
    protect("Anna", "hemligt");
    openSettings("Anna", "hemligt");
    // Kept for comparing addresses and nothing else: the object behind it is replaced during the
    // test and must not be used after that.
    ShellRoot* before = &root();
    // As a screen reader does it: the box's toggle action, not a click.
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(find<QCheckBox>("transactionsCheck"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->actionInterface(), nullptr);
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The rebuild is not taken for granted when the toggle action returns, so the test waits until
    // root() gives another object before it looks at the new interface.
    ASSERT_TRUE(waitUntil([&] { return &root() != before; }, "the interface is rebuilt"));
    waitForViews();

    EXPECT_NE(&root(), before);
    EXPECT_TRUE(root().startPageShown());
    EXPECT_TRUE(root().transactionsEnabled());
    EXPECT_FALSE(session->getSessionPassword().has_value());
    auto ui = client->callCommand("get_ui_config");
    ASSERT_TRUE(ui.ok());
    EXPECT_EQ((*ui)["show_transactions"], true);

    // The password is gone: the profile asks again.
    click("profile:Anna");
    EXPECT_NE(dialog("passwordPrompt"), nullptr);
}

TEST_F(SettingsTest, LoadingFailureShowsPathError) {
    createProfile("Anna");
    open();
    signIn("Anna");
    // Broken after the sign-in, so that the settings view is what runs into it. The failure takes
    // the place of both paths and raises no notice.
    spit(home.data_dir() / "users" / "Anna" / "config.json", "{ broken");
    click("nav:settings");
    EXPECT_TRUE(text("financePath").startsWith(QStringLiteral("Kunde inte hämta sökväg")));
    EXPECT_TRUE(text("transactionsPath").startsWith(QStringLiteral("Kunde inte hämta sökväg")));
    EXPECT_TRUE(dialogs.notices.isEmpty());
}

TEST_F(SettingsTest, ResetConfigurationConfirmsAndNotifies) {
    createProfile("Anna");
    // Switched on first, so that the false read at the end proves a reset and not merely an
    // untouched default.
    ASSERT_TRUE(client->callVoid("set_show_transactions", {{"enabled", true}}).ok());
    openSettings("Anna");
    click("resetConfigButton");
    click("confirmButton");
    EXPECT_EQ(dialog("resetConfigDialog"), nullptr);
    EXPECT_EQ(dialogs.notices,
              QStringList{QStringLiteral("Konfigurationen har återställts till "
                                         "standardinställningar. Starta om appen för att "
                                         "tillämpa ändringarna.")});
    // Asks the backend, because the notice tells the user that the change takes effect in the app
    // after a restart.
    auto ui = client->callCommand("get_ui_config");
    ASSERT_TRUE(ui.ok());
    EXPECT_EQ((*ui)["show_transactions"], false);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
