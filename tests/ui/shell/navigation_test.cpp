/*
 * Drives the real main window from view to view and compares the current view, the marked
 * navigation button and the view widgets that are visible. Profiles, settings and damaged files
 * are put in place before open(), so that the window starts with them. After that the tests act
 * through click() and signIn(), or call navigate() on the root for a view they want to reach
 * without a button.
 */
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include "shell/MainLayout.h"
#include "shell/Sidebar.h"
#include "shell_fixture.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using NavigationTest = ShellTest;

// Searches the window directly instead of through find(), so hidden buttons count too. Comparing
// the result with a list of one name therefore also proves that no second button is marked. A
// button without the "current" property reads as false.
QStringList highlighted(QWidget* window) {
    QStringList names;
    for (auto* button : window->findChildren<QPushButton*>()) {
        if (button->objectName().startsWith("nav:") && button->property("current").toBool()) {
            names << button->objectName();
        }
    }
    return names;
}

TEST_F(NavigationTest, TransactionsHiddenWhileFeatureIsOff) {
    createProfile("Anna");
    AppWindow& window = open();
    signIn("Anna");
    EXPECT_EQ(highlighted(&window), QStringList{"nav:overview"});
    EXPECT_NE(find<QWidget>("view:overview"), nullptr);

    int navButtons = 0;
    for (const char* name :
         {"nav:overview", "nav:transaktioner", "nav:accounts", "nav:hjalp", "nav:settings"}) {
        if (find<QPushButton>(name)) ++navButtons;
    }
    EXPECT_EQ(navButtons, 4);
    EXPECT_EQ(find<QPushButton>("nav:transaktioner"), nullptr);

    // Leaves the overview first so the outcome can be told apart: if navigate() just ignored the
    // request, help would still be the current view, but Overview is expected.
    click("nav:hjalp");
    root().navigate(ViewKey::Transactions);
    waitForViews();
    EXPECT_EQ(root().currentView(), ViewKey::Overview);
    EXPECT_EQ(find<QWidget>("view:transaktioner"), nullptr);
}

TEST_F(NavigationTest, ViewsOpenFreshAndImportHasNoHighlight) {
    ASSERT_TRUE(client->callVoid("set_show_transactions", {{"enabled", true}}).ok());
    createProfile("Anna");
    AppWindow& window = open();
    EXPECT_TRUE(root().transactionsEnabled());
    signIn("Anna");
    click("nav:transaktioner");
    EXPECT_EQ(root().currentView(), ViewKey::Transactions);
    EXPECT_EQ(highlighted(&window), QStringList{"nav:transaktioner"});

    click("nav:hjalp");
    // The same pointer after a second click shows that the view was not rebuilt. It is not
    // compared again once settings has been opened, since the old widget may be gone by then.
    QWidget* help = find<QWidget>("view:hjalp");
    ASSERT_NE(help, nullptr);
    click("nav:hjalp");
    EXPECT_EQ(find<QWidget>("view:hjalp"), help);  // choosing the current view changes nothing
    click("nav:settings");
    click("nav:hjalp");
    EXPECT_NE(find<QWidget>("view:hjalp"), nullptr);
    EXPECT_EQ(find<QWidget>("view:settings"), nullptr);

    root().navigate(ViewKey::Import);
    waitForViews();
    EXPECT_NE(find<QWidget>("view:import"), nullptr);
    EXPECT_TRUE(highlighted(&window).isEmpty());
}

TEST_F(NavigationTest, SignOutAndEnterAnotherProfileOpensItsOverview) {
    createProfile("Anna");
    createProfile("Bo");
    open();
    signIn("Anna");
    EXPECT_TRUE(session->documents().finance);  // kept since the overview read it
    click("nav:settings");
    click("logoutButton");
    EXPECT_TRUE(root().startPageShown());
    // Signing out drops the documents but leaves the stored name, which changes first when Bo
    // signs in.
    EXPECT_EQ(session->storedUser(), "Anna");
    EXPECT_FALSE(session->documents().finance);  // nothing of Anna's stays in memory

    signIn("Bo");
    EXPECT_FALSE(root().startPageShown());
    EXPECT_EQ(root().currentView(), ViewKey::Overview);
    EXPECT_EQ(text("userIndicator"), QStringLiteral("Bo"));
    EXPECT_EQ(session->storedUser(), "Bo");
}

TEST_F(NavigationTest, StartsAtStartPageWhateverIsStoredAndLogsListFailure) {
    session->setCurrentUser("Anna");
    // A plain file where the folder of profiles belongs makes the listing fail.
    spit(home.data_dir() / "users", "not a folder");
    QStringList console;
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture the
    // local list and reaches it through this static pointer. The previous handler must be back
    // before the list goes out of scope.
    static QStringList* sink = nullptr;
    sink = &console;
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { *sink << message; });
    open();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(root().startPageShown());
    EXPECT_TRUE(root().profileNames().isEmpty());
    EXPECT_EQ(console.filter(QRegularExpression("^Failed to load users: .+")).size(), 1)
        << console.join('\n').toStdString();
    EXPECT_TRUE(dialogs.notices.isEmpty());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
