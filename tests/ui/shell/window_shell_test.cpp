#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "shell/WindowShell.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(WindowShell, StandardButtonsSpeakSwedish) {
    installSwedishTranslations(*QCoreApplication::instance());
    // The buttons of the application's questions and messages, each with a
    // Swedish text unlike the English one.
    const std::pair<QDialogButtonBox::StandardButton, const char*> buttons[] = {
        {QDialogButtonBox::Cancel, "Avbryt"}, {QDialogButtonBox::Yes, "&Ja"},
        {QDialogButtonBox::No, "&Nej"},       {QDialogButtonBox::Close, "Stäng"},
        {QDialogButtonBox::Save, "Spara"},
    };
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No | QDialogButtonBox::Close | QDialogButtonBox::Save);
    for (const auto& [button, swedish] : buttons) {
        EXPECT_EQ(box.button(button)->text(), QString::fromUtf8(swedish)) << swedish;
    }
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1\u00a0234,5"));
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn

#include "shell_fixture.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using MainWindowTest = ShellTest;

TEST_F(MainWindowTest, OpensAt1400By800WhateverTheWindowSectionSays) {
    spit(home.data_dir() / "config.toml",
         "[paths]\ndata_directory = \"~/.kronvik\"\n\n[window]\ndefault_width = "
         "640\ndefault_height = 480\n");
    AppWindow& window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Saldovyn"));
    EXPECT_EQ(window.size(), QSize(1400, 800));
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// The window's icon has the sizes that window lists and switchers draw, and
// none larger: each one is decoded and sent to the display at every start.
TEST(WindowShell, ApplicationIconHasTheWindowSizes) {
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    const QList<QSize> expected{{16, 16}, {22, 22}, {24, 24},  {32, 32},
                                {48, 48}, {64, 64}, {128, 128}};
    EXPECT_EQ(sizes, expected);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
