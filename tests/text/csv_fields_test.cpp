/*
 * Checks that fields written by csvField come back unchanged from splitCsvRecord, and how the
 * splitter reads untidy quoting.
 */
#include "text/csv_fields.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// The fields are views, so they are copied into strings while the record and the deque are still
// alive.
std::vector<std::string> split(std::string_view record) {
    std::vector<std::string_view> fields;
    std::deque<std::string> unquoted;
    splitCsvRecord(record, ',', fields, unquoted);
    return {fields.begin(), fields.end()};
}

TEST(CsvFields, WrittenFieldsSplitBackToThemselves) {
    const std::vector<std::string> fields = {"plain",      "a,b", "säg \"hej\"",
                                             "två\nrader", "",    " x "};
    std::string record;
    // An empty record marks the first field, so this joining needs a first field that is not
    // empty.
    for (const auto& f : fields) record += (record.empty() ? "" : ",") + csvField(f);
    EXPECT_EQ(record, "plain,\"a,b\",\"säg \"\"hej\"\"\",\"två\nrader\",, x ");
    EXPECT_EQ(split(record), fields);
}

TEST(CsvFields, SloppyQuotesAndOpenRecords) {
    struct Case {
        std::string_view record;
        std::vector<std::string> fields;
        bool open;
    };
    // Text after a closing quote joins the field, and a trailing comma adds an empty one. An
    // unclosed quote still yields its field, but reports the record as open.
    const Case cases[] = {
        {"\"x,y\"z,w", {"x,yz", "w"}, false},
        {"a,b,", {"a", "b", ""}, false},
        {"", {""}, false},
        {"a,\"b", {"a", "b"}, true},
        {"a,\"b\"\"c\"", {"a", "b\"c"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split(c.record), c.fields) << c.record;
        EXPECT_EQ(endsInsideQuotes(c.record), c.open) << c.record;
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
