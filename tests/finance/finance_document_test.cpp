/*
 * Checks the finance document from its JSON text to the changes made on it in memory. Texts are
 * read into FinanceData, compared by value and written again, so a lost member or a changed layout
 * shows up as a difference. Further tests cover sorting, totals, the choice of the next monthly
 * date, and edits to accounts, records, cells and goals. Dates are ISO texts, and today is passed
 * in where it matters, so results do not depend on the clock. The tests share only the two small
 * builders and can run in any order.
 */
#include <gtest/gtest.h>

#include <regex>

#include "finance/finance_changes.h"
#include "finance/finance_data.h"

namespace {
namespace SALDOVYN_TEST_FILE_ID {

using namespace saldovyn;
using namespace std::chrono;

namespace {

// The name follows from the id, so "a" gives "Konto a" and two calls with the same id give equal
// accounts. Order and extra stay unset; tests that need them set them afterwards.
Account account(std::string id, std::string type, std::optional<std::string> subtype = {},
                std::optional<bool> hidden = {}) {
    Account a;
    a.id = id;
    a.name = "Konto " + id;
    a.type = type;
    a.subtype = subtype;
    a.hidden = hidden;
    return a;
}

Snapshot snapshot(std::string id, std::string date, std::vector<BalanceEntry> entries = {}) {
    return Snapshot{std::move(id), std::move(date), std::move(entries), {}};
}

}  // namespace

TEST(FinanceDocument, EnvelopeAndBareFormReadAlike) {
    const std::string doc =
        R"({"accounts":[{"id":"a","name":"Spar","type":"asset","subtype":"cash"}],)"
        R"("balances":[],"snapshots":[{"id":"s","date":"2025-01-05",)"
        R"("balances":[{"accountId":"a","amount":5}]}]})";
    auto bare = financeDataFromText(doc);
    // The same text is placed inside the envelope, so a difference between the two results can
    // only come from the envelope handling.
    auto wrapped = financeDataFromText(R"({"version":1,"data":)" + doc + "}");
    ASSERT_TRUE(bare.ok()) << bare.error();
    ASSERT_TRUE(wrapped.ok()) << wrapped.error();
    EXPECT_EQ(*bare, *wrapped);
    ASSERT_EQ(bare->accounts.size(), 1u);
    EXPECT_EQ(bare->snapshots.at(0).balances.at(0).amount, 5);
}

TEST(FinanceDocument, FalsyOrMissingMembersReadAsEmptyLists) {
    // Null, false, 0, 0.0 and "" count as falsy, and a missing list reads the same way. An empty
    // object does not: the next test refuses {"accounts":{}}.
    for (const char* text : {
             R"({"accounts":[]})",
             R"({"version":1,"data":{"accounts":null,"balances":false,"snapshots":0}})",
             R"({"accounts":"","snapshots":0.0})",
             // A falsy data member: the envelope itself is the document.
             R"({"version":1,"data":null})",
             R"({"version":1,"data":""})",
         }) {
        auto data = financeDataFromText(text);
        ASSERT_TRUE(data.ok()) << text << ": " << data.error();
        EXPECT_EQ(*data, FinanceData{}) << text;
        // The next write holds all three members.
        EXPECT_EQ(financeDataToText(*data),
                  "{\n  \"version\": 1,\n  \"data\": {\n    \"accounts\": [],\n"
                  "    \"balances\": [],\n    \"snapshots\": []\n  }\n}");
    }
}

TEST(FinanceDocument, RefusesWhatItCannotTakeOverWithoutLoss) {
    // Values are not converted to fit: an amount of "5", an id of 7 and a date of 20260601 are
    // refused instead of being turned into the expected type. Required members must be present
    // too, such as an account's name, an entry's amount, a record's date and a goal's target.
    for (
        const char* text : {
            "not json",
            "",
            "[1,2]",
            R"({"version":1,"data":[1]})",
            R"({"accounts":{}})",
            R"({"accounts":5})",
            R"({"accounts":[{"id":"a","type":"asset"}]})",
            R"({"accounts":[{"id":7,"name":"x","type":"asset"}]})",
            R"({"accounts":[{"id":"a","name":"x","type":"asset","hidden":"yes"}]})",
            R"({"snapshots":[{"id":"s","date":"2025-01-05","balances":[{"accountId":"a","amount":"5"}]}]})",
            R"({"snapshots":[{"id":"s","date":"2025-01-05","balances":[{"accountId":"a"}]}]})",
            R"({"snapshots":[{"id":"s","balances":[]}]})",
            R"({"goals":{}})",
            R"({"goals":[{"id":"g","name":"Buffert"}]})",
            R"({"goals":[{"id":"g","name":"Buffert","target":"100000"}]})",
            R"({"goals":[{"id":"g","target":100000}]})",
            R"({"goals":[{"id":"g","name":"Buffert","target":1,"accountId":7}]})",
            R"({"goals":[{"id":"g","name":"Buffert","target":1,"date":20260601}]})",
        }) {
        auto data = financeDataFromText(text);
        EXPECT_FALSE(data.ok()) << text;
    }
    // The two prefixes tell apart a text that is not JSON and JSON of the wrong shape; the second
    // also names the member at fault.
    EXPECT_EQ(financeDataFromText("{").error().rfind("Failed to parse finance data: ", 0), 0u);
    EXPECT_EQ(financeDataFromText(R"({"accounts":5})").error(),
              "Invalid finance data: accounts is not a list");
}

TEST(FinanceDocument, WritesTheDocumentedLayout) {
    FinanceData d;
    Account spar = account("a1", "asset", "cash");
    spar.name = "Sparkonto åäö \"x\"";
    // An explicit false is written out, while the second account's unset hidden leaves no member
    // at all. Treating the two alike would change the document on a round trip.
    spar.hidden = false;
    spar.order = 2;
    d.accounts = {spar, account("l1", "liability")};
    // Entries of this list are kept as raw JSON, so a member such as note passes through unread.
    d.balances = {nlohmann::json{{"accountId", "a1"}, {"note", "kept"}}};
    // 52000.5 keeps its fraction and 1500000 is written without a decimal point.
    d.snapshots = {snapshot("s1", "2025-01-05", {{"a1", 52000.5, {}}, {"l1", 1500000, {}}}),
                   snapshot("s0", "2024-12-05")};
    // The whole text is compared, so member order, the two-space indent and empty lists on one
    // line are part of the contract. Letters such as å stay as they are; only the quotes are
    // escaped.
    const std::string expected = R"({
  "version": 1,
  "data": {
    "accounts": [
      {
        "id": "a1",
        "name": "Sparkonto åäö \"x\"",
        "type": "asset",
        "subtype": "cash",
        "hidden": false,
        "order": 2
      },
      {
        "id": "l1",
        "name": "Konto l1",
        "type": "liability"
      }
    ],
    "balances": [
      {
        "accountId": "a1",
        "note": "kept"
      }
    ],
    "snapshots": [
      {
        "id": "s1",
        "date": "2025-01-05",
        "balances": [
          {
            "accountId": "a1",
            "amount": 52000.5
          },
          {
            "accountId": "l1",
            "amount": 1500000
          }
        ]
      },
      {
        "id": "s0",
        "date": "2024-12-05",
        "balances": []
      }
    ]
  }
})";
    EXPECT_EQ(financeDataToText(d), expected);
    auto back = financeDataFromText(expected);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, d);
}

TEST(FinanceDocument, GoalsFollowTheRecordsOnlyWhenThereAreAny) {
    // This stops right after the snapshots list, so it can be continued either with a comma and
    // the goals or with the closing braces, as in the last check of this test.
    const std::string records = R"({
  "version": 1,
  "data": {
    "accounts": [],
    "balances": [],
    "snapshots": [])";
    FinanceData d;
    Goal million{"g1", "En miljon", std::nullopt, 1000000, std::nullopt, {}};
    Goal buffer{"g2", "Buffert", "a1", 100000.5, "2026-06-30", {}};
    // Unknown members are written after the known ones in key order: archived comes before colour
    // although colour is given first here.
    buffer.extra = nlohmann::json{{"colour", "green"}, {"archived", false}};
    d.goals = {million, buffer};
    const std::string expected = records + R"(,
    "goals": [
      {
        "id": "g1",
        "name": "En miljon",
        "target": 1000000
      },
      {
        "id": "g2",
        "name": "Buffert",
        "accountId": "a1",
        "target": 100000.5,
        "date": "2026-06-30",
        "archived": false,
        "colour": "green"
      }
    ]
  }
})";
    EXPECT_EQ(financeDataToText(d), expected);
    auto back = financeDataFromText(expected);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, d);
    // A goal without an account is measured against net worth; the second goal names account a1
    // instead.
    EXPECT_TRUE(back->goalById("g1")->countsNetWorth());
    EXPECT_EQ(back->goalById("g2")->accountId, "a1");

    // Null optional members read as absent; no goals, no member at all.
    auto nulls = financeDataFromText(
        R"({"goals":[{"id":"g","name":"N","target":5,"accountId":null,"date":null}]})");
    ASSERT_TRUE(nulls.ok()) << nulls.error();
    EXPECT_EQ(nulls->goals, (std::vector<Goal>{{"g", "N", std::nullopt, 5, std::nullopt, {}}}));
    EXPECT_EQ(financeDataToText(FinanceData{}), records + "\n  }\n}");
}

TEST(FinanceDocument, KeepsMembersItDoesNotKnowAndDropsOtherTopLevelOnes) {
    // Unknown members sit at four levels: beside the lists, in an account, in a record and in an
    // entry. Only the first is lost. The null subtype reads as absent and is therefore not written
    // either.
    const std::string text =
        R"({"version":1,"data":{"extraTop":1,"accounts":[{"id":"a","name":"A","type":"asset",)"
        R"("color":"#fff","subtype":null}],"snapshots":[{"id":"s","date":"2025-01-05","note":[1,2.5],)"
        R"("balances":[{"accountId":"a","amount":1.0,"src":"x"}]}]}})";
    auto data = financeDataFromText(text);
    ASSERT_TRUE(data.ok()) << data.error();
    const std::string written = financeDataToText(*data);
    EXPECT_EQ(written.find("extraTop"), std::string::npos);
    EXPECT_EQ(written.find("subtype"), std::string::npos);
    EXPECT_NE(written.find("\"color\": \"#fff\""), std::string::npos);
    EXPECT_NE(written.find("\"note\": [\n          1,\n          2.5\n        ]"),
              std::string::npos)
        << written;
    // The amount was read from 1.0 and is written as 1. The comma follows because the unknown src
    // comes after the known members.
    EXPECT_NE(written.find("\"amount\": 1,\n"), std::string::npos);
    EXPECT_NE(written.find("\"src\": \"x\""), std::string::npos);
    auto again = financeDataFromText(written);
    ASSERT_TRUE(again.ok());
    // Equality still holds with extraTop gone from the text, since the first read did not take it
    // into the data.
    EXPECT_EQ(*again, *data);
}

// A read shares one text among the entries that name the same account; the
// entries still name what the text says, in any order and whether or not the
// account is listed, and compare by that text with ids made elsewhere.
TEST(FinanceDocument, EntriesNameTheirAccountsByText) {
    const std::string text =
        R"({"accounts":[{"id":"a","name":"A","type":"asset"},{"id":"b","name":"B","type":"asset"}],)"
        R"("snapshots":[{"id":"s3","date":"2025-03-05","balances":[)"
        R"({"accountId":"a","amount":1},{"accountId":"b","amount":2},{"accountId":"x","amount":3}]},)"
        R"({"id":"s2","date":"2025-02-05","balances":[{"accountId":"b","amount":4},)"
        R"({"accountId":"a","amount":5}]},)"
        R"({"id":"s1","date":"2025-01-05","balances":[{"accountId":"a","amount":6},)"
        R"({"accountId":"x","amount":7},{"accountId":"\u0062","amount":8},)"
        R"({"accountId":"b\u00e5","amount":9},{"accountId":"","amount":10}]}]})";
    auto read = financeDataFromText(text);
    ASSERT_TRUE(read.ok()) << read.error();
    std::vector<std::vector<std::string>> ids;
    for (const Snapshot& s : read->snapshots) {
        auto& named = ids.emplace_back();
        for (const BalanceEntry& e : s.balances) named.push_back(e.accountId.str());
    }
    EXPECT_EQ(ids, (std::vector<std::vector<std::string>>{
                       {"a", "b", "x"}, {"b", "a"}, {"a", "x", "b", "bå", ""}}));

    FinanceData built;
    // The accounts are taken from the read, but the entry ids are made anew from literals, so
    // equality below must rest on the text of the ids and not on shared storage. The default id in
    // the last entry must equal the one read from "".
    built.accounts = {read->accounts.at(0), read->accounts.at(1)};
    built.snapshots = {
        snapshot("s3", "2025-03-05", {{"a", 1, {}}, {"b", 2, {}}, {"x", 3, {}}}),
        snapshot("s2", "2025-02-05", {{"b", 4, {}}, {"a", 5, {}}}),
        snapshot("s1", "2025-01-05",
                 {{"a", 6, {}}, {"x", 7, {}}, {"b", 8, {}}, {"bå", 9, {}}, {{}, 10, {}}}),
    };
    EXPECT_EQ(*read, built);
    FinanceData renamed = built;
    // Only one id differs now, with amounts and dates unchanged, so the inequality shows that ids
    // take part in the comparison.
    renamed.snapshots.at(1).balances.at(0).accountId = "a";
    EXPECT_NE(*read, renamed);
    // Ids are ordered by their text, so the longer "ab" still comes before "b".
    EXPECT_LT(AccountId("ab"), AccountId("b"));
    EXPECT_EQ(read->snapshots.at(2).amountFor("b"), 8);
    EXPECT_EQ(read->snapshots.at(0).amountFor("x"), 3);
    // The 3 is 1 for a plus 2 for b. The entry for x also holds 3, but x is not a listed asset and
    // adds nothing; counting it would give 6.
    EXPECT_EQ(computeTotals(read->snapshots.at(0), read->accounts).assets, 3);

    // Written and read again, the unlisted and escaped ids are as they were.
    const std::string written = financeDataToText(*read);
    auto again = financeDataFromText(written);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(*again, built);
    // Writing is stable: a second write gives the same bytes, so saving an unchanged document does
    // not alter it.
    EXPECT_EQ(financeDataToText(*again), written);
    // The id came in as an escape and goes out as plain UTF-8.
    EXPECT_NE(written.find(R"("accountId": "bå")"), std::string::npos) << written;
}

TEST(FinanceDocument, SortIsStableNewestFirst) {
    // x, y and z share a date and must keep that order among themselves, behind a from March and b
    // from February.
    std::vector<Snapshot> s = {snapshot("x", "2025-01-05"), snapshot("a", "2025-03-05"),
                               snapshot("y", "2025-01-05"), snapshot("b", "2025-02-05"),
                               snapshot("z", "2025-01-05")};
    sortSnapshots(s);
    std::string ids;
    for (const auto& r : s) ids += r.id;
    EXPECT_EQ(ids, "abxyz");
}

TEST(ComputeTotals, SumsByTypeSubtypeAndHidden) {
    // An asset with no subtype or an unknown one counts as cash. The loan carries the subtype
    // equity to show that a liability does not add to the equity sum.
    const std::vector<Account> accounts = {
        account("cash", "asset", "cash"),
        account("plain", "asset"),
        account("odd", "asset", "gold"),
        account("fund", "asset", "equity"),
        account("hiddenFund", "asset", "equity", true),
        account("loan", "liability", "equity"),
        account("hiddenLoan", "liability", {}, true),
    };
    const Snapshot s = snapshot("s", "2025-01-05",
                                {{"fund", 1000, {}},
                                 {"cash", 100, {}},
                                 {"gone", 99999, {}},
                                 {"plain", 10, {}},
                                 {"odd", 1, {}},
                                 {"hiddenFund", 500, {}},
                                 {"loan", 300, {}},
                                 {"hiddenLoan", -50, {}}});
    const SnapshotTotals t = computeTotals(s, accounts);
    // Hidden accounts are part of the sums: assets are 1000 + 100 + 10 + 1 + 500 = 1611, cash is
    // 100 + 10 + 1 = 111 and equity is 1000 + 500 = 1500. Liabilities are 300 - 50 = 250, so net
    // worth is 1611 - 250 = 1361. The hidden sums repeat the hidden part and are not subtracted
    // again.
    EXPECT_EQ(t.assets, 1611);
    EXPECT_EQ(t.cash, 111);
    EXPECT_EQ(t.equity, 1500);
    EXPECT_EQ(t.hiddenAssets, 500);
    EXPECT_EQ(t.liabilities, 250);
    EXPECT_EQ(t.hiddenLiabilities, -50);
    EXPECT_EQ(t.netWorth, 1361);

    // An entry whose account is not listed has no type to be summed by, so removing it must leave
    // the totals as they were.
    Snapshot withoutUnknown = s;
    std::erase_if(withoutUnknown.balances,
                  [](const BalanceEntry& e) { return e.accountId == "gone"; });
    EXPECT_EQ(computeTotals(withoutUnknown, accounts), t);
    EXPECT_EQ(computeTotals(snapshot("e", "2025-01-05"), accounts), SnapshotTotals{});
}

TEST(NextSnapshotDate, StepsForwardPastTakenFifths) {
    const year_month_day today{year{2025}, month{11}, day{20}};
    // The search starts at the fifth of today's month and goes on month by month to the first free
    // one. Only an exact match takes a date, so 2025-11-04 does not block November. Gaps are
    // filled: with November and January taken the answer is December, not February.
    const struct {
        std::vector<std::string> dates;
        const char* expected;
    } cases[] = {
        {{}, "2025-11-05"},
        {{"2025-11-04", "2025-10-05"}, "2025-11-05"},
        {{"2025-11-05", "2025-12-05"}, "2026-01-05"},
        {{"2025-11-05", "2026-01-05"}, "2025-12-05"},
        {{"2025-12-05"}, "2025-11-05"},
    };
    for (const auto& c : cases) EXPECT_EQ(nextSnapshotDate(c.dates, today), c.expected);
    // Today being the 31st must not matter: January's fifth is taken, and the step goes to
    // February, which has no 31st.
    EXPECT_EQ(nextSnapshotDate(std::vector<std::string>{"2025-01-05"},
                               year_month_day{year{2025}, month{1}, day{31}}),
              "2025-02-05");
}

TEST(InitialFinanceData, ThreeEmptyRecordsOnTheFifthNewestFirst) {
    // January is used so that the two earlier months cross into the previous year.
    const FinanceData d = initialFinanceData(year_month_day{year{2025}, month{1}, day{20}});
    EXPECT_TRUE(d.accounts.empty());
    EXPECT_TRUE(d.balances.empty());
    ASSERT_EQ(d.snapshots.size(), 3u);
    // The pattern is that of a random UUID: the third group starts with the version digit 4 and
    // the fourth with a variant digit from 8 to b.
    const std::regex uuid4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const char* dates[] = {"2025-01-05", "2024-12-05", "2024-11-05"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.snapshots[i].date, dates[i]);
        EXPECT_TRUE(d.snapshots[i].balances.empty());
        EXPECT_TRUE(std::regex_match(d.snapshots[i].id, uuid4)) << d.snapshots[i].id;
    }
    EXPECT_NE(d.snapshots[0].id, d.snapshots[1].id);
    // Written bare: the backend adds the envelope on its next read.
    EXPECT_EQ(financeDataBareText(d).rfind("{\n  \"accounts\": [],\n  \"balances\": [],\n", 0), 0u);
}

TEST(FinanceDocument, InMemoryChanges) {
    FinanceData d;
    d.accounts = {account("a", "asset"), account("b", "asset")};
    // The bare number 3 is no object and names no account. Removing b below must neither fail on
    // it nor drop it, so two of the three elements remain.
    d.balances = {nlohmann::json{{"accountId", "a"}}, nlohmann::json{{"accountId", "b"}},
                  nlohmann::json(3)};
    d.snapshots = {snapshot("s2", "2025-02-05", {{"a", 1, {}}, {"b", 2, {}}}),
                   snapshot("s1", "2025-01-05", {{"b", 3, {}}})};
    EXPECT_EQ(accountUsageCount("a", d.snapshots), 1);
    EXPECT_EQ(accountUsageCount("b", d.snapshots), 2);
    EXPECT_EQ(accountUsageCount("x", d.snapshots), 0);

    Account renamed = account("a", "liability");
    // The id exists, so the account is replaced where it stands; the unknown id c is added at the
    // end instead.
    putAccount(d, renamed);
    EXPECT_EQ(d.accounts[0], renamed);
    putAccount(d, account("c", "asset"));
    EXPECT_EQ(d.accounts.size(), 3u);

    // Removing an account also takes its entries out of balances and out of each record. The
    // January record held only b and stays, now empty.
    removeAccount(d, "b");
    EXPECT_EQ(d.accounts.size(), 2u);
    EXPECT_EQ(d.balances.size(), 2u);
    EXPECT_EQ(d.snapshots[0].balances.size(), 1u);
    EXPECT_TRUE(d.snapshots[1].balances.empty());

    // By date: replaces the record, id included, and keeps the count.
    putSnapshotByDate(d, snapshot("new", "2025-01-05", {{"a", 9, {}}}));
    ASSERT_EQ(d.snapshots.size(), 2u);
    EXPECT_EQ(d.snapshots[1].id, "new");
    // No record has this date, so the new one is added, and it lands first because the list is
    // kept newest first.
    putSnapshotByDate(d, snapshot("s3", "2025-03-05"));
    EXPECT_EQ(d.snapshots[0].id, "s3");

    // This call looks up by id, unlike the one above: "nope" is refused although a record with
    // that date exists. The accepted change moves s3 to 2024, so it ends up last.
    EXPECT_EQ(replaceSnapshot(d, snapshot("nope", "2025-01-05")).error(), "Snapshot not found");
    ASSERT_TRUE(replaceSnapshot(d, snapshot("s3", "2024-01-05")).ok());
    EXPECT_EQ(d.snapshots.back().id, "s3");
    removeSnapshot(d, "s3");
    EXPECT_EQ(d.snapshots.size(), 2u);

    // A goal changed by id keeps the members this code does not know.
    Goal stored{"g", "Buffert", "a", 50000, "2026-01-31", nlohmann::json{{"note", 1}}};
    putGoal(d, stored);
    putGoal(d, Goal{"h", "Miljon", std::nullopt, 1e6, std::nullopt, {}});
    // The empty account and date are taken over as they are, so the goal now follows net worth and
    // has no date. Only the empty extra does not replace what was stored.
    const Goal edited{"g", "Ny buffert", std::nullopt, 60000, std::nullopt, {}};
    putGoal(d, edited);
    ASSERT_EQ(d.goals.size(), 2u);
    EXPECT_EQ(d.goals[0].name, "Ny buffert");
    EXPECT_TRUE(d.goals[0].countsNetWorth());
    EXPECT_FALSE(d.goals[0].date);
    EXPECT_EQ(d.goals[0].extra, stored.extra);
    removeGoal(d, "g");
    ASSERT_EQ(d.goals.size(), 1u);
    EXPECT_EQ(d.goals[0].id, "h");
}

TEST(FinanceDocument, ReadsAnyWellFormedJsonText) {
    // One text gathers the less usual parts of JSON: whitespace around the document, data ahead of
    // version, the short escapes, a surrogate pair beside raw UTF-8, repeated members and numbers
    // at or beyond the integer limits.
    const std::string text =
        " \r\n{\"data\" : "
        "{\"accounts\":[{\"id\":\"a\\\"\\\\\\/"
        "\\b\\f\\n\\r\\t\",\"name\":\"\\u00e5\\uD83D\\uDE00\xC3\xA4\","
        "\"type\":\"asset\",\"order\":-1.5E+2,\"order\":3,\"big\":18446744073709551615,\"neg\":-"
        "9223372036854775808,"
        "\"huge\":123456789012345678901234567890,\"tiny\":1e-400,\"list\":[[],{}]}],"
        "\"snapshots\":[{\"id\":\"s\",\"date\":\"2025-01-05\",\"balances\":[{\"accountId\":\"a\","
        "\"amount\":-0.5e1}]}],"
        "\"snapshots\":[]}, \"version\":1}\t";
    auto d = financeDataFromText(text);
    ASSERT_TRUE(d.ok()) << d.error();
    const Account& a = d->accounts.at(0);
    EXPECT_EQ(a.id, "a\"\\/\b\f\n\r\t");
    EXPECT_EQ(a.name, "å\U0001F600ä");
    EXPECT_EQ(a.order, 3);  // the later member wins
    // Integers that fit 64 bits stay exact, signed or unsigned. A longer one becomes the nearest
    // double, and 1e-400 underflows to 0, whereas the overflowing 1e400 is refused further down.
    EXPECT_EQ(a.extra["big"], nlohmann::json(18446744073709551615ull));
    EXPECT_EQ(a.extra["neg"].get<std::int64_t>(), INT64_MIN);
    EXPECT_DOUBLE_EQ(a.extra["huge"].get<double>(), 1.2345678901234568e29);
    EXPECT_EQ(a.extra["tiny"].get<double>(), 0.0);
    // The later, empty snapshots list replaces the earlier one with a record in it, by the same
    // rule as for order.
    EXPECT_TRUE(d->snapshots.empty());
    // What was read is written back as JSON.stringify would.
    auto again = financeDataFromText(financeDataToText(*d));
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(again->accounts.at(0).name, a.name);
    // The slash was read from an escape but is written plain; the quote, the backslash and the
    // control characters stay escaped.
    EXPECT_NE(financeDataToText(*d).find("\"id\": \"a\\\"\\\\/\\b\\f\\n\\r\\t\""),
              std::string::npos);

    // A hundred thousand open brackets must end in an ordinary error; a parser that made one
    // nested call per bracket could run out of stack here.
    std::string deep(100000, '[');
    // The list covers broken structure, number forms JSON does not allow, a lone surrogate as an
    // escape and as raw bytes, a raw tab inside a string and a cut-off UTF-8 sequence.
    for (const std::string& bad :
         {std::string("{\"accounts\":[]} x"), std::string("{\"accounts\":[],}"),
          std::string("{'a':1}"), std::string("{\"a\":01}"), std::string("{\"a\":1.}"),
          std::string("{\"a\":1e400}"), std::string("{\"a\":\"\\uD800\"}"),
          std::string("{\"a\":\"\\x\"}"), std::string("{\"a\":\"\t\"}"),
          std::string("{\"a\":\"\xC3\"}"), std::string("{\"a\":\"\xED\xA0\x80\"}"),
          std::string("{\"a\":tru}"), std::string("{\"a\":NaN}"), std::string("{\"a\":1"),
          "{\"a\":" + deep}) {
        auto r = financeDataFromText(bad);
        // The message is cut to 40 characters because the deeply nested text would otherwise flood
        // it.
        ASSERT_FALSE(r.ok()) << bad.substr(0, 40);
        EXPECT_EQ(r.error().rfind("Failed to parse finance data: ", 0), 0u) << r.error();
    }
}

// The changes the views make name one thing and leave everything else as the
// document they are applied to holds it: what another writer changed since
// the view last read stays.
TEST(FinanceDocument, ChangesOfOneThingTouchOnlyWhatTheyName) {
    FinanceData base;
    // Order, subtype and the unknown member bank are set so that a change which rebuilt the
    // account instead of editing it would show.
    Account kept = account("a", "asset", "cash");
    kept.order = 1;
    kept.extra = nlohmann::json{{"bank", "SEB"}};
    base.accounts = {kept, account("b", "asset"), account("l", "liability")};
    base.snapshots = {snapshot("s2", "2025-02-05", {{"a", 1, {}}, {"b", 2, {}}}),
                      snapshot("s1", "2025-01-05", {{"b", 3, {}}})};

    // A change names a record, then either an account id with an amount or the word date with a
    // text. For an account, an amount replaces or adds the entry and no amount removes it. A new
    // date re-sorts the list: s1 moved to March comes ahead of s2 from February.
    struct CellCase {
        CellChange change;
        std::vector<std::string> order;     // record ids afterwards, newest first
        std::vector<BalanceEntry> changed;  // the changed record's entries
    };
    const CellCase cells[] = {
        {{"s2", "a", "", 7}, {"s2", "s1"}, {{"a", 7, {}}, {"b", 2, {}}}},  // in place
        {{"s2", "l", "", 5}, {"s2", "s1"}, {{"a", 1, {}}, {"b", 2, {}}, {"l", 5, {}}}},
        {{"s2", "b", "", std::nullopt}, {"s2", "s1"}, {{"a", 1, {}}}},  // cleared
        {{"s1", "date", "2025-03-05", std::nullopt}, {"s1", "s2"}, {{"b", 3, {}}}},
    };
    for (const auto& c : cells) {
        FinanceData d = base;
        ASSERT_TRUE(applyCellChange(d, c.change).ok()) << c.change.field;
        std::vector<std::string> order;
        for (const auto& s : d.snapshots) order.push_back(s.id);
        EXPECT_EQ(order, c.order) << c.change.field;
        // The record is found by its id, since a changed date may have moved it.
        const Snapshot* changed = nullptr;
        for (const auto& s : d.snapshots)
            if (s.id == c.change.snapshotId) changed = &s;
        EXPECT_EQ(changed->balances, c.changed) << c.change.field;
        EXPECT_EQ(d.accounts, base.accounts);
    }

    // A change holds the id and then name, type, subtype and hidden; a field left empty means
    // leave it as it is, not clear it.
    struct AccountCase {
        AccountChange change;
        Account expected;
    };
    Account renamed = kept;
    renamed.name = "Buffert";
    Account owed = kept;
    owed.type = "liability";
    owed.subtype.reset();
    Account shares = account("l", "asset", "equity");
    Account hidden = kept;
    hidden.hidden = true;
    // The fourth case succeeds without any effect: a subtype given for an account that stays a
    // liability is ignored. In the third it is kept because the type turns to asset in the same
    // change.
    const AccountCase accounts[] = {
        {{"a", "Buffert", {}, {}, {}}, renamed},  // order, subtype, extra stay
        {{"a", {}, "liability", {}, {}}, owed},   // a liability has no subtype
        {{"l", {}, "asset", "equity", {}}, shares},
        {{"l", {}, {}, "equity", {}}, base.accounts[2]},  // no subtype on a liability
        {{"a", {}, {}, {}, true}, hidden},
    };
    for (const auto& c : accounts) {
        FinanceData d = base;
        ASSERT_TRUE(changeAccount(d, c.change).ok()) << c.change.id;
        EXPECT_EQ(*d.accountById(c.change.id), c.expected) << c.change.id;
        EXPECT_EQ(d.snapshots, base.snapshots);
    }

    // What the change names is gone: refused, the document as it was.
    FinanceData d = base;
    const Status gone[] = {
        applyCellChange(d, {"removed", "a", "", 1}),
        applyCellChange(d, {"removed", "date", "2025-05-05", std::nullopt}),
        changeAccount(d, {"removed", "X", {}, {}, {}}),
        moveAccountOneStep(d, "removed", true),
    };
    for (const Status& s : gone) EXPECT_EQ(s.error_code(), ErrorCode::NotFound) << s.error();
    // The four calls share one document, so a partial write by any of them would show here.
    EXPECT_EQ(d, base);
}

TEST(FinanceDocument, NewAccountsAndMonthsFollowTheDocumentTheyJoin) {
    FinanceData d;
    d.accounts = {account("a", "asset"), account("b", "asset"), account("l", "liability")};
    d.accounts[0].order = 4;
    // Numbered in one pass: b after a's 4, l first of its type.
    EXPECT_TRUE(numberAccounts(d));
    EXPECT_EQ(d.accounts[1].order, 5);
    EXPECT_EQ(d.accounts[2].order, 0);
    // A second pass finds nothing left to number and reports that by returning false, so a caller
    // can tell whether the document changed.
    EXPECT_FALSE(numberAccounts(d));
    // The new asset goes after the highest order among the assets, 5 for b, and so gets 6.
    addAccount(d, account("n", "asset"));
    EXPECT_EQ(d.accounts.back().order, 6);

    // One step among the accounts as this document orders them.
    ASSERT_TRUE(moveAccountOneStep(d, "n", true).ok());
    EXPECT_EQ(d.accountById("n")->order, 5);
    EXPECT_EQ(d.accountById("b")->order, 6);
    const FinanceData top = d;
    ASSERT_TRUE(moveAccountOneStep(d, "a", true).ok());  // already first
    EXPECT_EQ(d, top);

    const year_month_day today{year{2025}, month{3}, day{20}};
    d.snapshots = {snapshot("s4", "2025-04-05", {{"a", 4, {}}}),
                   snapshot("s3", "2025-03-05", {{"a", 3, {}}})};
    // The fifths of March and April are taken, so the first free month counted from today is May.
    const Snapshot added = addNewMonth(d, today);
    EXPECT_EQ(added.date, "2025-05-05");
    EXPECT_EQ(d.snapshots.front().id, added.id);
    // A new month starts with one entry for each account.
    EXPECT_EQ(d.snapshots.front().balances.size(), d.accounts.size());
    // Cut down to a single entry, this record differs from a fresh month, so the check after the
    // copy shows that the entries came from the latest record.
    d.snapshots.front().balances = {{"a", 5, {}}};
    auto copy = addCopyOfLatest(d, today);
    ASSERT_TRUE(copy.ok());
    EXPECT_EQ(copy->date, "2025-06-05");
    EXPECT_EQ(d.snapshots.front().balances, (std::vector<BalanceEntry>{{"a", 5, {}}}));

    FinanceData empty;
    // With no record to copy the call fails and adds nothing.
    EXPECT_EQ(addCopyOfLatest(empty, today).error_code(), ErrorCode::NotFound);
    EXPECT_TRUE(empty.snapshots.empty());
}

TEST(FinanceDocument, AnAmountsSourceIsKeptUntilTheCellIsTyped) {
    FinanceData d;
    d.accounts = {account("a", "asset", "cash")};
    d.snapshots = {snapshot("s", "2025-12-05", {{"a", 1, {}}})};
    // The file name and date are stored with the amount, under source in the entry's extra
    // members, so they are written and read along with the document.
    ASSERT_TRUE(setSnapshotAmountFromFile(d, "s", "a", 12504.1, {"nordea.csv", "2025-12-03"}));
    // Another program's member of the same entry stays beside it.
    d.snapshots[0].balances[0].extra["note"] = "x";

    auto read = financeDataFromText(financeDataToText(d));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, d);
    const BalanceEntry& entry = read->snapshots[0].balances[0];
    EXPECT_EQ(amountSource(entry), (AmountSource{"nordea.csv", "2025-12-03"}));
    EXPECT_NE(financeDataToText(d).find("\"source\": {"), std::string::npos);

    // Typed: the amount is the user's now; the other member stays.
    ASSERT_TRUE(setSnapshotAmount(*read, "s", "a", 12600.0));
    EXPECT_FALSE(amountSource(read->snapshots[0].balances[0]));
    EXPECT_EQ(read->snapshots[0].balances[0].extra, (nlohmann::json{{"note", "x"}}));
    // Filled again and typed again without any other member: as never marked.
    FinanceData plain = d;
    plain.snapshots[0].balances[0].extra.erase("note");
    ASSERT_TRUE(setSnapshotAmount(plain, "s", "a", 1.0));
    // Extra has to go back to null, not to an empty object: the two compare as different, and the
    // entry would no longer equal one that never had a source.
    EXPECT_TRUE(plain.snapshots[0].balances[0].extra.is_null());
    // A source that is not one (another program's use of the key) is none.
    BalanceEntry odd{"a", 1, nlohmann::json{{"source", "bank"}}};
    EXPECT_FALSE(amountSource(odd));
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
