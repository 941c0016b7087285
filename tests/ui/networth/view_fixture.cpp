/*
 * Gives view tests a signed-in profile and direct access to its stored document: store() and
 * fileText() go straight to the file, past the client and the view.
 */
#include "view_fixture.h"

#include "client/FinanceStore.h"
#include "shell/NewUserDialog.h"
#include "support/qt_environment.h"

namespace saldovyn::test {

namespace {

[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

std::filesystem::path documentPath(const TempHome& home) {
    return home.data_dir() / "users" / "Anna" / "balances.json";
}

}  // namespace

ViewTest::ViewTest() {
    const Status created = createProfile(*client, QStringLiteral("Anna"));
    EXPECT_TRUE(created.ok()) << created.error();
    session->setCurrentUser("Anna");
}

ViewTest::~ViewTest() {
    // The view goes first, so that whatever it leaves queued is handled while the client, session
    // and dialogs it was given still exist.
    view_.reset();
    processQueued();
}

void ViewTest::click(const QString& name) { clickButton(find<QAbstractButton>(name), name); }

std::string ViewTest::fileText() const { return slurp(documentPath(home)); }

FinanceData ViewTest::document() const {
    auto read = financeDataFromText(fileText());
    EXPECT_TRUE(read.ok()) << read.error();
    return read ? *read : FinanceData{};
}

void ViewTest::store(const std::string& documentText) { spit(documentPath(home), documentText); }

}  // namespace saldovyn::test
