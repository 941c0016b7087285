#include "migrations/migrate.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(Migrate, UpgradesToTheCompactSortedEnvelope) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // Bare documents are wrapped; keys sorted at every depth.
        {"{\n  \"snapshots\": [],\n  \"accounts\": [{\"z\": 1, \"a\": \"Å\"}]\n}",
         R"({"data":{"accounts":[{"a":"Å","z":1}],"snapshots":[]},"version":1})"},
        {"[1, 2]", R"({"data":[1,2],"version":1})"},
        {"null", R"({"data":null,"version":1})"},
        // A version member that does not count as a number: kept, not wrapped.
        {R"({"version":"1", "data": {"b":1,"a":2}})", R"({"data":{"a":2,"b":1},"version":"1"})"},
        {R"({"version": 1.0, "data": {}})", R"({"data":{},"version":1.0})"},
        {R"({"version": -1, "data": {}})", R"({"data":{},"version":-1})"},
        {R"({"version": null})", R"({"version":null})"},
        // Newer versions are kept as they are.
        {R"({ "version": 2, "data": {"x": 5.0} })", R"({"data":{"x":5.0},"version":2})"},
        // Numbers: integers stay integers, other numbers keep a fraction or exponent.
        {R"({"n":[5.0,-0.0,0.1,1e5,2.5E-8,1.7976931348623157e308,-7,18446744073709551615,"\u00e5\n"]})",
         R"({"data":{"n":[5.0,-0.0,0.1,100000.0,2.5e-08,1.7976931348623157e+308,-7,18446744073709551615,"å\n"]},"version":1})"},
    };
    for (const auto& [input, expected] : cases) {
        auto out = migrate_finance_data(input);
        ASSERT_TRUE(out.ok()) << input << ": " << out.error();
        EXPECT_EQ(*out, expected) << input;
        // The result is itself a current document: a second pass changes nothing.
        if (out->find("\"version\":1}") != std::string::npos) {
            EXPECT_EQ(migrate_finance_data(*out).value(), *out);
        }
    }
}

TEST(Migrate, ReturnsCurrentDocumentsByteForByte) {
    for (const std::string& text : std::vector<std::string>{
             std::string("{ \"version\" : 1,\n \"data\": {\"b\": 5.00, \"a\": 1} }"),
             std::string(R"({"data":{},"version":4294967297})"),  // 2^32 + 1
             std::string(R"({"version":0,"version":1})")}) {      // the last one counts
        EXPECT_EQ(migrate_transaction_data(text).value(), text);
    }
}

TEST(Migrate, AcceptsExactlyWhatTheJsonReaderAccepts) {
    // Current documents skip the full parse, so the validity check of that
    // shortcut must agree with the reader on every kind of text.
    for (const std::string body :
         {"1", "1,", "1 x", "1,\"data\":[1,]", "01", "1,\"a\":-", "1,\"a\":1.", "1,\"a\":1e",
          "1,\"a\":\"\\x\"", "1,\"a\":\"\\u00e5\\ud83d\\ude00\"", "1,\"a\":\"\\ud83d\"",
          "1,\"a\":\"tab\there\"", "1,\"a\":tru", "1,\"a\":[{}, [], -0.5e+3, null]",
          "1,\"a\":{\"b\":1 \"c\":2}", "1,\"a\":\"Å\"", " 1 } ", "1}}"}) {
        const std::string text =
            "{\"version\":" + body + (body.find('}') == std::string::npos ? "}" : "");
        EXPECT_EQ(migrate_finance_data(text).ok(), nlohmann::json::accept(text)) << text;
    }
}

TEST(Migrate, NamesTheDocumentInParseErrors) {
    auto finance = migrate_finance_data("{not json");
    ASSERT_FALSE(finance.ok());
    EXPECT_EQ(finance.error().rfind("Failed to parse finance data: ", 0), 0u) << finance.error();
    auto transactions = migrate_transaction_data("");
    ASSERT_FALSE(transactions.ok());
    EXPECT_EQ(transactions.error().rfind("Failed to parse transaction data: ", 0), 0u);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
