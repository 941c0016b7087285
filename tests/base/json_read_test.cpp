#include "base/json_read.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// Whatever a reader passes over is still checked: every text is accepted
// exactly when a full JSON parse accepts it, however little the reader takes.
TEST(JsonRead, AcceptsExactlyWhatAFullParseAccepts) {
    const std::vector<std::string> texts = {
        "{}",
        "[]",
        "0",
        "-0",
        "\"x\"",
        "true",
        "null",
        " [1 , 2 ] ",
        "{\"a\":{\"b\":[null]}}",
        "\xEF\xBB\xBF{}",
        "",
        " ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{\"a\":1 \"b\":2}",
        "[1 2]",
        "{1:2}",
        "[-]",
        "[01]",
        "[1.]",
        "[1e]",
        "[.5]",
        "[+1]",
        "[1e400]",
        "[1e-400]",
        "[123456789012345678901234567890]",
        "[tru]",
        "[nul]",
        "[nullx]",
        "[NaN]",
        "['a']",
        "[\"\\x\"]",
        "[\"\\u00e5\\ud83d\\ude00\"]",
        "[\"\\ud83d\"]",
        "[\"\\udc00\"]",
        "[\"tab\there\"]",
        "[\"\xC3\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xC3\xA5\"]",
        "{} x",
        "[]]",
        "[1] [2]",
        "\"a\" \"b\"",
        "5 x",
        "{\"a\":[1,2}",
        "[{]",
        "{\"a\":\"b\"",
        // A string passed over and followed by ':' looks like a key to
        // simdjson's own skipping, which then counts brackets only: in a
        // member, an element, at every depth, after the last member.
        R"({"version":1,"data":"b":0}})",
        R"({ "version": 1, "data": "{b": 0, "a": [1.5, "x", null]} })",
        R"({"a":"b":1})",
        R"(["b":0]])",
        R"(["b":0])",
        R"({"a":["b":[1]]]})",
        R"({"a":{"b":["c":1]]}})",
        R"([[[{"d":"e":{}}}]]])",
        R"({"a":1,"z":"q":2}})",
        R"({"a":1,"z":"q":[2]]})",
        R"({"version":1,"data":{},"z":"q":2}})",
        // A complete document and more.
        R"({"version":1,"data":{}},"z":"q":2}})",
        R"({"a":"s"},"z":"q":2}})",
        R"({"a":"s"}:)",
        R"({"a":"s"}])",
        R"(["s"]"x")",
        R"(["s"],)",
        R"("s":1)",
        R"("s"])",
        R"({"a":"s"}})",
        // A scalar standing alone, with white space after it that does not
        // fit simdjson's buffer for such a scalar.
        "true          ",
        "false          ",
        "null          ",
        "1.5" + std::string(1100, ' '),
        "\"s\"" + std::string(40, ' '),
        "nullx",
        "truex ",
        "5 x",
        " 5",
    };
    for (const std::string& text : texts) {
        const bool full = nlohmann::json::accept(text);
        EXPECT_EQ(parse_json(text).ok(), full) << text;
        // A reader that takes nothing at all.
        EXPECT_EQ(read_json(text, [](JsonValue&) {}).ok(), full) << text;
        // One that takes only the first member or element.
        auto first = read_json(text, [](JsonValue& root) {
            const JsonKind kind = root.kind();
            if (kind == JsonKind::Object) {
                bool taken = false;
                root.members([&](std::string_view, JsonValue& v) {
                    if (!taken) v.skip();
                    taken = true;
                });
            } else if (kind == JsonKind::Array) {
                root.elements([](JsonValue&) {});
            }
        });
        EXPECT_EQ(first.ok(), full) << text;
    }
    // nlohmann::json takes a NUL byte for the end of the text; JSON has none
    // outside an escape.
    for (const std::string& text : {std::string("2\0", 2), std::string("null\0", 5)}) {
        EXPECT_FALSE(parse_json(text).ok()) << text;
    }
}

TEST(JsonRead, TreesKeepNumbersAsTheyWereWritten) {
    const auto tree =
        parse_json(R"({"b":[5,-7,5.0,-0.0,1e2,18446744073709551615,-9223372036854775808,)"
                   R"(123456789012345678901234567890],"a":1,"a":"last"})");
    ASSERT_TRUE(tree.ok()) << tree.error();
    EXPECT_EQ(tree->dump(), R"({"a":"last","b":[5,-7,5.0,-0.0,100.0,18446744073709551615,)"
                            R"(-9223372036854775808,1.2345678901234568e+29]})");
    EXPECT_TRUE(tree->at("b").at(0).is_number_unsigned());
    EXPECT_TRUE(tree->at("b").at(1).is_number_integer());

    // Alone and as an element, a number reads as a full parser reads it: the
    // kind (whole or not, signed or not) shows in the written form.
    const std::vector<std::string> numbers = {"110000000000000000000",
                                              "1100000000000000000000",
                                              "-12345678901234567890",
                                              "18446744073709551615",
                                              "18446744073709551616",
                                              "-9223372036854775808",
                                              "-9223372036854775809",
                                              "5" + std::string(25, ' '),
                                              " 7 ",
                                              "-0",
                                              "-0.0",
                                              "1e2",
                                              "1.5e-7",
                                              "0.1",
                                              "123456789012345678901234567890"};
    for (const std::string& number : numbers) {
        const std::string expected = nlohmann::json::parse(number).dump();
        const auto alone = parse_json(number);
        ASSERT_TRUE(alone.ok()) << number << ": " << alone.error();
        EXPECT_EQ(alone->dump(), expected) << number;
        const auto element = parse_json("[" + number + "]");
        ASSERT_TRUE(element.ok()) << number << ": " << element.error();
        EXPECT_EQ(element->at(0).dump(), expected) << number;
    }
}

TEST(JsonRead, KeyOffsetsNameEachKeysOpeningQuote) {
    // Escaped keys as well; the offset counts a leading byte order mark.
    const std::string text = "\xEF\xBB\xBF{\"a\":1, \"b\\u0061\":{\"c\":2},\n \"\\n\":3}";
    std::vector<std::pair<std::string, std::size_t>> seen;
    const auto read = read_json(text, [&](JsonValue& root) {
        root.members([&](std::string_view key, JsonValue& value) {
            ASSERT_TRUE(value.key_offset().has_value()) << key;
            seen.emplace_back(key, *value.key_offset());
        });
    });
    ASSERT_TRUE(read.ok()) << read.error();
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"a", 4}, {"ba", 11}, {"\n", 31}};
    EXPECT_EQ(seen, expected);
}

TEST(JsonRead, NestingIsLimited) {
    auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    EXPECT_TRUE(parse_json(nested(kMaxJsonDepth)).ok());
    for (const std::string& text :
         {nested(kMaxJsonDepth + 1), std::string(100000, '['), "{\"a\":" + nested(600) + "}"}) {
        auto r = read_json(text, [](JsonValue&) {});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), "nesting deeper than 512 levels");
        EXPECT_EQ(r.error_code(), ErrorCode::JsonTooDeep);
    }
}

TEST(JsonRead, ErrorsSayWhere) {
    EXPECT_EQ(parse_json("{\"a\":1} x").error(), "unexpected text after the document at byte 9");
    EXPECT_EQ(parse_json("[1, tru]").error(), "invalid value at byte 5");
    EXPECT_EQ(parse_json(" 5 x").error(), "unexpected text after the document at byte 4");
    EXPECT_EQ(parse_json("\"s\" [").error(), "unexpected text after the document at byte 5");
    EXPECT_EQ(parse_json(" tru").error(), "invalid value at byte 2");
    // The byte counts from the start of the text, a byte order mark included.
    EXPECT_EQ(parse_json("\xEF\xBB\xBF[1, tru]").error(), "invalid value at byte 8");
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
