/*
 * Checks the names, roles and child lists that Qt's accessibility interfaces report for the shell:
 * the start page, the sidebar and the password prompt. Widgets are looked up by object name and
 * passed through accessible() or nameOf(), which read the same tree a screen reader would. The
 * profiles and their passwords are set up before open(), and the sidebar is reached by signing in.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell_fixture.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// What a screen reader is told, read through Qt's accessibility interfaces.
using AccessibilityTest = ShellTest;

QAccessibleInterface* accessible(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

QString nameOf(QObject* object) {
    QAccessibleInterface* iface = accessible(object);
    // A missing widget gives a readable text that the comparison prints, rather than a crash on a
    // null pointer.
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

TEST_F(AccessibilityTest, NamesAreWordsWithoutIcons) {
    createProfile("Åsa");
    createProfile("Bo");
    protect("Åsa", "hemligt");
    open();
    // The protection is part of the spoken name, as an icon alone would tell a screen reader
    // nothing.
    EXPECT_EQ(nameOf(find<QPushButton>("profile:Åsa")), QStringLiteral("Åsa, lösenordsskyddad"));
    EXPECT_EQ(nameOf(find<QPushButton>("profile:Bo")), QStringLiteral("Bo"));

    signIn("Bo");
    struct Case {
        const char* object;
        QString name;
    } const cases[] = {
        {"nav:overview", QStringLiteral("Översikt")},
        {"nav:accounts", QStringLiteral("Konton")},
        {"nav:hjalp", QStringLiteral("Hjälp")},
        {"nav:settings", QStringLiteral("Inställningar")},
        {"logoutButton", QStringLiteral("Logga ut")},
    };
    for (const Case& c : cases) EXPECT_EQ(nameOf(find<QWidget>(c.object)), c.name) << c.object;
    // The image before the user indicator has a name too.
    for (QLabel* label : find<QWidget>("sidebar")->findChildren<QLabel*>()) {
        EXPECT_FALSE(nameOf(label).isEmpty()) << label->objectName().toStdString();
    }
}

TEST_F(AccessibilityTest, OverlayIsAModalDialogWithNamedFieldAndFindableError) {
    createProfile("Anna");
    protect("Anna", "hemligt");
    open();
    click("profile:Anna");
    QWidget* prompt = dialog("passwordPrompt");
    ASSERT_NE(prompt, nullptr);

    QAccessibleInterface* dialogIface = accessible(prompt);
    ASSERT_NE(dialogIface, nullptr);
    EXPECT_EQ(dialogIface->role(), QAccessible::Dialog);
    EXPECT_EQ(dialogIface->text(QAccessible::Name), QStringLiteral("Ange lösenord"));

    // The start page behind the backdrop is out of reach while it is open.
    QAccessibleInterface* host = accessible(&root());
    // Fatal, because child(0) is dereferenced next.
    ASSERT_EQ(host->childCount(), 1);
    EXPECT_EQ(host->child(0)->object(), prompt);
    EXPECT_EQ(host->indexOfChild(accessible(find<QWidget>("startPage"))), -1);

    EXPECT_EQ(nameOf(find<QLineEdit>("passwordField")), QStringLiteral("Lösenord"));
    // Any password other than "hemligt" brings up the error label.
    type("passwordField", "fel");
    click("signInButton");
    QAccessibleInterface* error = accessible(find<QLabel>("passwordError"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->role(), QAccessible::AlertMessage);
    EXPECT_EQ(error->text(QAccessible::Name), QStringLiteral("Fel lösenord"));

    click("cancelButton");
    // The same lookup that gave -1 while the prompt was open now finds the start page among the
    // children again.
    EXPECT_GE(host->indexOfChild(accessible(find<QWidget>("startPage"))), 0);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
