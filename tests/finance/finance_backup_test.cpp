/*
 * Checks that a backup text reads back into the data it was written from, that other texts are
 * refused with a Swedish reason, and that a backup is summed up in one line of counts and dates.
 * The tests share no state: each works on its own texts or on fresh copies from sample().
 */
#include "finance/finance_backup.h"

#include <gtest/gtest.h>

#include "finance/overview_figures.h"

namespace {
namespace SALDOVYN_TEST_FILE_ID {

using namespace saldovyn;

namespace {

FinanceData sample() {
    FinanceData d;
    d.accounts.push_back(Account{"a", "Sparkonto", "asset", "cash", {}, 1.0, {}});
    d.accounts.push_back(Account{"b", "Bolån", "liability", {}, {}, {}, {}});
    d.snapshots.push_back(Snapshot{"s2", "2025-02-05", {{"a", 120.5, {}}, {"b", 900, {}}}, {}});
    d.snapshots.push_back(Snapshot{"s1", "2025-01-05", {{"a", 100, {}}}, {}});
    return d;
}

}  // namespace

TEST(FinanceBackup, ReadsTheExportedFormAndAStoredDocument) {
    const FinanceData d = sample();
    // The bare and the enveloped form must both give back d, unset optional fields included.
    for (const std::string& text : {jsonBackupText(d), financeDataToText(d)}) {
        auto read = readFinanceBackup(text);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(*read, d);
    }
}

TEST(FinanceBackup, ATextThatIsNoBackupIsRefusedWithItsReason) {
    // The account list is looked for first: {} lacks both lists and is refused for accounts.
    // Reading is stricter than financeDataFromText, which accepts {"accounts":[]}.
    struct Case {
        const char* text;
        const char* reason;  // the start of the reason
    } const cases[] = {
        {"", "texten är inte giltig JSON ("},
        {R"({"accounts": [)", "texten är inte giltig JSON ("},
        {"[1, 2]", "den innehåller inget JSON-objekt"},
        {"{}", "kontolistan (accounts) saknas"},
        {R"({"name": "inköpslista", "items": []})", "kontolistan (accounts) saknas"},
        {R"({"accounts": []})", "månadskollarna (snapshots) saknas"},
        // An envelope is judged by its document, not by the envelope.
        {R"({"version": 1, "accounts": [], "snapshots": [], "data": {"balances": []}})",
         "kontolistan (accounts) saknas"},
        {R"({"accounts": [{"id": "a", "type": "asset"}], "snapshots": []})",
         "innehållet har fel form (Invalid finance data: accounts[0] has no name)"},
        {R"({"accounts": [], "snapshots": [{"id": "s", "date": 5}]})",
         "innehållet har fel form (Invalid finance data: snapshots[0].date is not a text)"},
    };
    for (const Case& c : cases) {
        auto read = readFinanceBackup(c.text);
        ASSERT_FALSE(read.ok()) << c.text;
        // rfind from position 0 yields 0 only for a prefix, so the detail after the opening
        // parenthesis may vary.
        EXPECT_EQ(read.error().rfind(c.reason, 0), 0u) << c.text << " -> " << read.error();
    }
}

TEST(FinanceBackup, TellsWhatItHolds) {
    FinanceData one;
    one.accounts.push_back(sample().accounts[0]);
    one.snapshots.push_back(sample().snapshots[1]);
    // The order becomes January, February, December, with the newest in the middle, so the period
    // must come from the smallest and largest dates, not from the ends of the list.
    FinanceData unsorted = sample();
    std::swap(unsorted.snapshots[0], unsorted.snapshots[1]);
    unsorted.snapshots.push_back(Snapshot{"s0", "2024-12-05", {}, {}});
    // Without records there is no period, and the parenthesis is left out.
    FinanceData noRecords;
    noRecords.accounts = sample().accounts;
    struct Case {
        FinanceData data;
        const char* text;
    } const cases[] = {
        {sample(), "2 konton, 2 månadskollar (2025-01-05 – 2025-02-05)"},
        {unsorted, "2 konton, 3 månadskollar (2024-12-05 – 2025-02-05)"},
        {one, "1 konto, 1 månadskoll (2025-01-05 – 2025-01-05)"},
        {noRecords, "2 konton, 0 månadskollar"},
    };
    for (const Case& c : cases) EXPECT_EQ(backupContentsText(c.data), c.text);
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
