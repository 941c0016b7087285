/*
 * Checks how ancestry (a revision id, its parents and its older ancestors) is put into a document
 * text, read back and taken out by editing the text itself. A text goes through read_envelope,
 * with_ancestry, a second read_envelope and without_ancestry. Each edit is handed an envelope read
 * from the very text it edits, so every change of the text is followed by a new read. The last two
 * tests cover which ids are accepted from a text and how ancestry_after builds the record for the
 * next version.
 */
#include "migrations/envelope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// The parent is also the first ancestor, with the older one after it. The two stamping tests share
// this value and compare whole texts, so a change here means changing the expected texts below as
// well.
const Ancestry kAncestry{
    "00000000000000cc", {"00000000000000bb"}, {"00000000000000bb", "00000000000000aa"}};

TEST(Envelope, AncestryGoesAfterTheVersionInTheTextsOwnLayout) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // The expected texts are compared byte for byte. They fix where the three members go (straight
    // after the version, even when it stands last) and that the separators follow the text around
    // them. In the replacement case the "revision" inside "data" stays 2, because only members of
    // the outermost object are ancestry.
    const std::vector<Case> cases = {
        {"the stored form", "{\n  \"version\": 1,\n  \"data\": {\n    \"accounts\": []\n  }\n}",
         "{\n  \"version\": 1,\n  \"revision\": \"00000000000000cc\",\n  \"parents\": [\n"
         "    \"00000000000000bb\"\n  ],\n  \"ancestors\": [\n    \"00000000000000bb\",\n"
         "    \"00000000000000aa\"\n  ],\n  \"data\": {\n    \"accounts\": []\n  }\n}"},
        {"compact", R"({"version":1,"data":{}})",
         R"({"version":1,"revision":"00000000000000cc","parents":["00000000000000bb"],)"
         R"("ancestors":["00000000000000bb","00000000000000aa"],"data":{}})"},
        {"version last", R"({"data":{},"version":1})",
         R"({"data":{},"version":1,"revision":"00000000000000cc","parents":["00000000000000bb"],)"
         R"("ancestors":["00000000000000bb","00000000000000aa"]})"},
        {"older ancestry replaced, wherever it stood",
         R"({"revision":"0000000000000001","version":1,"parents":[],"data":{"revision":2},"ancestors":["0000000000000009"]})",
         R"({"version":1,"revision":"00000000000000cc","parents":["00000000000000bb"],)"
         R"("ancestors":["00000000000000bb","00000000000000aa"],"data":{"revision":2}})"},
        {"a byte order mark and spaces around the colons",
         "\xEF\xBB\xBF{ \"version\" : 1 , \"data\" : [] }",
         "\xEF\xBB\xBF{ \"version\" : 1, \"revision\":\"00000000000000cc\", \"parents\":"
         "[\"00000000000000bb\"], \"ancestors\":[\"00000000000000bb\",\"00000000000000aa\"] , "
         "\"data\" : [] }"},
        {"keys written with escapes",
         R"({"vers\u0069on":1,"revisio\u006e":"0000000000000001","d\u0061ta":{}})",
         R"({"vers\u0069on":1,"revision":"00000000000000cc","parents":["00000000000000bb"],)"
         R"("ancestors":["00000000000000bb","00000000000000aa"],"d\u0061ta":{}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto envelope = read_envelope(c.text);
        ASSERT_TRUE(envelope) << envelope.error();
        // Stamping is tried here on texts that count as current, so a case with another version
        // would stop at this point.
        ASSERT_TRUE(envelope->current());
        const std::string stamped = with_ancestry(c.text, *envelope, kAncestry);
        EXPECT_EQ(stamped, c.expected);
        // What was added reads back, and taking it out again leaves the rest.
        auto again = read_envelope(stamped);
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(again->ancestry, kAncestry);
        const std::string bare = without_ancestry(stamped, *again);
        EXPECT_EQ(read_envelope(bare)->ancestry, std::nullopt);
        // Stripping and stamping again has to return to the stamped text, not to c.text, which may
        // have held an older ancestry.
        EXPECT_EQ(with_ancestry(bare, *read_envelope(bare), kAncestry), stamped);
    }
}

// The layout of the members that stay decides how the ancestry is written,
// so a text stamped, stripped and stamped again comes out byte for byte the
// same, wherever an older ancestry stood and however it was spaced.
TEST(Envelope, StampingAgainAfterTakingTheAncestryOutGivesTheSameBytes) {
    // None of these texts has a version member, so current() is not asserted. Several hold
    // ancestry names with values of the wrong kind, such as "parents" : 1, which must still be
    // replaced. In the fourth text nothing else remains once that member is gone, so the layout
    // has to come from an otherwise empty object.
    for (const std::string& text : {
             std::string("{ \"parents\" : 1 ,\n \"data\" : [] }"),
             std::string("\xEF\xBB\xBF{ \"parents\" : 1 ,\r \"data\" : [] }"),
             std::string("{\"revision\":\"0000000000000001\",\n  \"a\":1, \"b\":2}"),
             std::string("{ \"parents\" : 1 }"),
             std::string("{\n  \"ancestors\": [],\n  \"revision\": 2\n}"),
         }) {
        SCOPED_TRACE(text);
        auto envelope = read_envelope(text);
        ASSERT_TRUE(envelope) << envelope.error();
        const std::string stamped = with_ancestry(text, *envelope, kAncestry);
        auto again = read_envelope(stamped);
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(again->ancestry, kAncestry);
        const std::string bare = without_ancestry(stamped, *again);
        auto plain = read_envelope(bare);
        ASSERT_TRUE(plain) << plain.error();
        EXPECT_EQ(plain->ancestry, std::nullopt);
        // The bare text no longer shows how the old ancestry was spaced. Equality here therefore
        // means the first stamping did not depend on that spacing either.
        EXPECT_EQ(with_ancestry(bare, *plain, kAncestry), stamped);
    }
}

TEST(Envelope, OnlyRevisionIdsAreTakenFromAText) {
    // Ids name files on this computer; a copy from elsewhere names anything.
    auto envelope = read_envelope(
        R"({"version":1,"revision":"0000000000000abc","parents":["../../x","0000000000000001",7],)"
        R"("ancestors":["0000000000000001","00000000000000AB"]})");
    ASSERT_TRUE(envelope);
    // Bad entries are dropped one by one while the good ones stay. Of the three parents, the path
    // and the number 7 go and one id is left; among the ancestors, the id with capital letters
    // goes.
    EXPECT_EQ(envelope->ancestry,
              (Ancestry{"0000000000000abc", {"0000000000000001"}, {"0000000000000001"}}));
    // Without a usable revision there is no ancestry at all. The second text has a valid parent,
    // but its revision is the number 5, so the parent is not reported either.
    for (const char* text :
         {R"({"version":1,"revision":"../balances"})",
          R"({"version":1,"revision":5,"parents":["0000000000000001"]})", R"({"version":1})"}) {
        EXPECT_EQ(read_envelope(text)->ancestry, std::nullopt) << text;
    }
}

TEST(Envelope, ANewVersionNamesTheOneItReplacesAndKeepsABoundedHistory) {
    // With no earlier version to name, both lists stay empty.
    EXPECT_EQ(ancestry_after("0000000000000002", std::nullopt),
              (Ancestry{"0000000000000002", {}, {}}));
    Ancestry long_line{"00000000000000ff", {}, {}};
    // The history is filled exactly to the limit, so adding the replaced revision at the front has
    // to push one old entry out.
    long_line.ancestors.assign(kMaxAncestors, "aaaaaaaaaaaaaaaa");
    const Ancestry next = ancestry_after("0000000000000100", long_line);
    EXPECT_EQ(next.parents, std::vector<std::string>{"00000000000000ff"});
    // Asserted before front() is called, which is undefined on an empty vector.
    ASSERT_EQ(next.ancestors.size(), kMaxAncestors);
    EXPECT_EQ(next.ancestors.front(), "00000000000000ff");
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
