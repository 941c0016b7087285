/*
 * Holds the window the shell tests share and turns object names into input and readable text.
 * open() has to run before anything that looks up a widget or the root, because window_ is null
 * until then. createProfile() and protect() go straight to the client and work without a window.
 * signIn() is built from click(), type() and pressEnter(); of these, type() does not wait for
 * views.
 */
#include "shell_fixture.h"

#include <QTimer>

#include "shell/NewUserDialog.h"

namespace saldovyn::test {

namespace {

// Registers the environment during static initialization, before the tests run; GoogleTest takes
// ownership of the object. The variable exists so that the call can stand at namespace scope.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

ShellTest::ShellTest() = default;

// Destroys the window while the client, session and dialogs it was given still exist, then lets
// queued work run.
ShellTest::~ShellTest() {
    window_.reset();
    processQueued();
}

AppWindow& ShellTest::open() {
    window_ = std::make_unique<AppWindow>(*client, *session, dialogs);
    window_->show();
    waitForViews();
    return *window_;
}

void ShellTest::click(const QString& name) { clickButton(find<QAbstractButton>(name), name); }

void ShellTest::type(const QString& name, const QString& text) {
    auto* field = find<QLineEdit>(name);
    ASSERT_NE(field, nullptr) << "no visible field " << name.toStdString();
    QTest::keyClicks(field, text);
}

void ShellTest::pressEnter(const QString& name) {
    auto* field = find<QLineEdit>(name);
    ASSERT_NE(field, nullptr) << "no visible field " << name.toStdString();
    QTest::keyClick(field, Qt::Key_Return);
    waitForViews();
}

QString ShellTest::text(const QString& labelName) {
    auto* label = find<QLabel>(labelName);
    // A missing label gives a marker with its name, so a comparison fails with a readable message
    // instead of a null dereference.
    return label ? label->text() : QStringLiteral("<missing %1>").arg(labelName);
}

QString ShellTest::icon(const QString& profile) {
    auto* button = find<QAbstractButton>(QStringLiteral("profile:") + profile);
    return button ? button->property("emoji").toString() : QStringLiteral("<no card>");
}

void ShellTest::createProfile(const QString& name) {
    const Status status = saldovyn::createProfile(*client, name);
    ASSERT_TRUE(status.ok()) << status.error();
}

void ShellTest::protect(const QString& name, const std::string& password) {
    const Status status = client->callVoid(
        "set_user_password", {{"userName", name.toStdString()}, {"password", password}});
    ASSERT_TRUE(status.ok()) << status.error();
}

void ShellTest::signIn(const QString& name, const QString& password) {
    click(QStringLiteral("profile:") + name);
    // Without a password the click is all there is, so a protected profile is left with its prompt
    // open.
    if (password.isEmpty()) return;
    type(QStringLiteral("passwordField"), password);
    pressEnter(QStringLiteral("passwordField"));
}

}  // namespace saldovyn::test
