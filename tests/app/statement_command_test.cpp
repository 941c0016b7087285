/*
 * Sends read_statement_balances through dispatch, with statements given as a file or as text, and
 * compares its JSON answers and its errors in full. The first test covers a statement with running
 * balances and an overview of accounts; the second covers the refusals.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/commands.h"
#include "statements/statement_file.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// Rows run newest first, and one is absent on purpose. After the 12th the balance is 3750,00;
// taking off 245,90 would leave 3504,10, but the 14th says 4754,10, so 1250,00 is unaccounted for.
const char* const kCutStatement =
    "Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Saldo;Valuta;\n"
    "2025/09/14;-245,90;;;;ICA;4754,10;SEK;\n"
    "2025/09/12;-1000,00;;;;Swish;3750,00;SEK;\n"
    "2025/09/10;4750,00;;;;Lön;4750,00;SEK;\n";

// One default AppConfig, built on the first call, serves them all; no configuration is read from
// the test's home.
Result<json> call(const json& args) {
    static const AppConfig config;
    return dispatch(CommandContext{config}, "read_statement_balances", args);
}

// A script gets each day's closing balance exactly (kronor and öre), the
// gap, the period and where the figures come from; the account only labels.
TEST(ReadStatementBalances, AnswersTheDaysAndGapsOfAFileOrAText) {
    test::TempHome home;
    const std::filesystem::path file = home.path() / "utdrag.csv";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the command reads it.
    std::ofstream(file, std::ios::binary) << kCutStatement;
    // Days come oldest first although the file lists them the other way round. Each amount also
    // appears in whole öre, 4754,10 as 475410, and lists with nothing in them are still present as
    // empty arrays.
    const json expected = {
        {"account", "Lönekonto"},
        {"source", "running"},
        {"bank", "Nordea"},
        {"first_day", "2025-09-10"},
        {"last_day", "2025-09-14"},
        {"days",
         {{{"date", "2025-09-10"}, {"amount", 4750.0}, {"ore", 475000}},
          {{"date", "2025-09-12"}, {"amount", 3750.0}, {"ore", 375000}},
          {{"date", "2025-09-14"}, {"amount", 4754.1}, {"ore", 475410}}}},
        {"gaps",
         {{{"from", "2025-09-12"}, {"to", "2025-09-14"}, {"missing", 1250.0}, {"missing_ore", 125000}}}},
        {"warnings", json::array()},
        {"accounts", json::array()},
    };
    auto fromFile = call({{"path", file.string()}, {"account", "Lönekonto"}});
    ASSERT_TRUE(fromFile.ok()) << fromFile.error();
    EXPECT_EQ(*fromFile, expected);
    auto fromText = call({{"text", kCutStatement}, {"account", "Lönekonto"}});
    ASSERT_TRUE(fromText.ok()) << fromText.error();
    EXPECT_EQ(*fromText, expected);
    // The amount is the number the bank wrote, not a float's neighbour.
    EXPECT_EQ((*fromText)["days"][2]["amount"].dump(), "4754.1");

    // An overview file: no days, its accounts.
    auto overview = call({{"text", "Kontonummer;Kontonamn;Saldo\n9025 1;Lön;1 200,50\n"
                                   "9025 2;Spar;-3,05\n"}});
    ASSERT_TRUE(overview.ok()) << overview.error();
    // Without an `account` argument the key stays in the answer, as null.
    EXPECT_EQ((*overview)["account"], nullptr);
    EXPECT_EQ((*overview)["source"], "none");
    EXPECT_EQ((*overview)["days"], json::array());
    // The space in "1 200,50" separates thousands, giving 1200.5 and 120050 öre; the sign carries
    // over, so -3,05 becomes -305.
    EXPECT_EQ((*overview)["accounts"],
              json({{{"number", "9025 1"}, {"name", "Lön"}, {"amount", 1200.5}, {"ore", 120050}},
                    {{"number", "9025 2"}, {"name", "Spar"}, {"amount", -3.05}, {"ore", -305}}}));
}

TEST(ReadStatementBalances, RefusesWhatItCannotRead) {
    test::TempHome home;
    const std::filesystem::path big = home.path() / "stor.csv";
    std::ofstream(big, std::ios::binary).close();
    // One byte over the limit, the smallest size that must be refused. resize_file needs an
    // existing file, hence the empty one made first, and it sets the length without writing the
    // content out.
    std::filesystem::resize_file(big, static_cast<std::uintmax_t>(kMaxStatementFileBytes) + 1);
    const std::filesystem::path binary = home.path() / "bild.png";
    // The length is spelled out because the text contains zero bytes: 8 bytes of PNG signature and
    // 3 zeros make 11. Without it the string would end before the first zero.
    std::ofstream(binary, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0", 11);
    const std::string missing = (home.path() / "borta.csv").string();
    // Giving neither source and giving both get the same refusal. In the second case the path does
    // not exist either, yet the error is about the arguments, so they are checked before the file.
    const struct {
        json args;
        std::string error;
    } cases[] = {
        {json::object(), "Give the statement as either `path` or `text`"},
        {{{"path", missing}, {"text", "x"}}, "Give the statement as either `path` or `text`"},
        {{{"path", missing}},
         "Could not read the statement file " + missing + ": No such file or directory"},
        {{{"path", home.path().string()}},
         "The statement path is not a file: " + home.path().string()},
        {{{"path", big.string()}},
         "The statement file " + big.string() + " is too large: files over 50 MB are not read"},
        {{{"path", binary.string()}},
         "The file is neither text nor a readable Excel workbook (.xlsx)"},
        {{{"text", 5}},
         "invalid args `text` for command `read_statement_balances`: invalid type: integer `5`, "
         "expected a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.dump());
        auto result = call(c.args);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.error);
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
