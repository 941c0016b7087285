// The widget tests' dialog script is strict: a question nobody scripted, or an
// answer nobody asked for, fails the test instead of passing it by accident.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/ui_backend.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// EXPECT_NONFATAL_FAILURE wants exactly one failure with the given text. The inner EXPECT_FALSE
// must therefore hold as well, since its own failure would be a second one: an unscripted question
// is reported once and answered as if cancelled.
TEST(ScriptedDialogs, AnUnscriptedQuestionFailsTheTestAndIsCancelled) {
    EXPECT_NONFATAL_FAILURE(
        {
            UiBackend ui;
            EXPECT_FALSE(ui.dialogs.askOkCancel(nullptr, QStringLiteral("Vill du ta bort?")));
        },
        "a question the test did not script: askOkCancel: Vill du ta bort?");
    EXPECT_NONFATAL_FAILURE(
        {
            UiBackend ui;
            EXPECT_FALSE(ui.dialogs.chooseSavePath(nullptr, QStringLiteral("/tmp/x.csv"), {}));
        },
        "a question the test did not script: chooseSavePath: /tmp/x.csv");
    EXPECT_NONFATAL_FAILURE(
        {
            UiBackend ui;
            EXPECT_FALSE(ui.dialogs.chooseOpenPath(nullptr, {}));
        },
        "a question the test did not script: chooseOpenPath");
}

TEST(ScriptedDialogs, AnAnswerNoQuestionTookFailsTheTest) {
    // The backend lives inside the statement, so a failure raised when it is destroyed is still
    // caught. Two answers are scripted and one question is asked, which leaves the 1 in the
    // message; the question must take the first, true, or EXPECT_TRUE would add a second failure.
    EXPECT_NONFATAL_FAILURE(
        {
            UiBackend ui;
            ui.dialogs.answers.push_back(true);
            ui.dialogs.answers.push_back(false);
            EXPECT_TRUE(ui.dialogs.askOkCancel(nullptr, QStringLiteral("Fortsätta?")));
        },
        "1 answer(s) never asked for");
}

TEST(ScriptedDialogs, ScriptedQuestionsPassQuietly) {
    UiBackend ui;
    ui.dialogs.answers = {true};
    // A null path is a scripted answer too: the user cancels the save dialog, and no failure is
    // reported.
    ui.dialogs.savePaths = {QString()};
    EXPECT_TRUE(ui.dialogs.askOkCancel(nullptr, QStringLiteral("Fortsätta?")));
    EXPECT_FALSE(ui.dialogs.chooseSavePath(nullptr, QStringLiteral("/tmp/x.csv"), {}));
    EXPECT_TRUE(ui.dialogs.unscripted.isEmpty());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
