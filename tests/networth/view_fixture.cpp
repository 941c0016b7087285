/*
 * Gives each view test a temporary home with the profile Anna signed in, and helpers to click
 * buttons and to read or replace her finance document on disk. The helpers work on the file
 * itself, so tests see what was really saved.
 */
#include "view_fixture.h"

#include "networth/FinanceStore.h"
#include "shell/NewUserDialog.h"
#include "support/qt_environment.h"

namespace saldovyn::test {

namespace {

// Registered during static initialisation, before the tests run. GoogleTest takes ownership, so
// nothing here deletes it.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

std::filesystem::path documentPath(const TempHome& home) {
    return home.data_dir() / "users" / "Anna" / "balances.json";
}

}  // namespace

void settleEvents() { settle(); }

ViewTest::ViewTest() {
    settings = std::make_unique<QSettings>(
        QString::fromStdString((home.path() / "settings.ini").string()), QSettings::IniFormat);
    session = std::make_unique<Session>(*settings);
    client = std::make_unique<InProcessClient>(home.config());
    const Status created = createProfile(*client, QStringLiteral("Anna"));
    EXPECT_TRUE(created.ok()) << created.error();
    session->setCurrentUser("Anna");
}

ViewTest::~ViewTest() {
    // Members outlive the destructor's body, so the view goes and its pending events run while
    // session, client and home still exist.
    view_.reset();
    settleEvents();
}

void ViewTest::click(const QString& name) {
    auto* button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << "no visible button " << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString() << " is disabled";
    button->click();
    settleEvents();
}

std::string ViewTest::fileText() const { return slurp(documentPath(home)); }

FinanceData ViewTest::document() const {
    auto read = financeDataFromText(fileText());
    EXPECT_TRUE(read.ok()) << read.error();
    return read ? *read : FinanceData{};
}

void ViewTest::store(const std::string& documentText) { spit(documentPath(home), documentText); }

}  // namespace saldovyn::test
