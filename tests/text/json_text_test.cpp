#include "text/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {
namespace SALDOVYN_TEST_FILE_ID {

using namespace saldovyn;

// Plain stretches are copied whole; what lies between them must come out
// escaped or replaced exactly where it stood.
TEST(JsonText, StringsAreWrittenAsJsonStringifyWritesThem) {
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"", R"("")"},
        {"ICA MAXI 1234", R"("ICA MAXI 1234")"},
        {"a\"b\\c\"", R"("a\"b\\c\"")"},
        {"\b\f\n\r\tx", R"("\b\f\n\r\tx")"},
        {"x\x01y\x1f\x7f", "\"x\\u0001y\\u001f\x7f\""},
        {"K\xC3\xB6p \xF0\x9F\x98\x80 ok", "\"K\xC3\xB6p \xF0\x9F\x98\x80 ok\""},
        // Ill-formed UTF-8: each byte that starts no sequence becomes U+FFFD.
        {"a\xC3", "\"a\xEF\xBF\xBD\""},
        {"\xFFz", "\"\xEF\xBF\xBDz\""},
        {"s\xED\xA0\x80t", "\"s\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDt\""},
    };
    for (const auto& c : cases) {
        std::string out = "prefix ";
        appendJsonString(out, c.text);
        EXPECT_EQ(out, "prefix " + c.written) << c.text;
    }
}

// Every level indents by two more spaces, however deep the value.
TEST(JsonText, DeepValuesAreIndentedLevelByLevel) {
    nlohmann::json value = nlohmann::json::array({1, nlohmann::json::object()});
    for (int level = 0; level < 40; ++level)
        value = level % 2 ? nlohmann::json::array({value, "x"}) : nlohmann::json{{"k", value}};
    std::string out;
    JsonTextWriter(out).value(value);
    EXPECT_EQ(out, value.dump(2));
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
