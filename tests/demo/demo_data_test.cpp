/*
 * Checks the generated demo documents for given dates: account balances per month, transactions,
 * and the number mix tested at the end. The generators take today as an argument, so the results
 * do not depend on the clock. Dates, names and counts follow the calendar, while amounts depend on
 * how many months a record lies from the oldest one. That is why a single set of expected amounts
 * serves every date in the table.
 */
#include "demo/demo_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "transactions/default_categories.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using nlohmann::json;
namespace chr = std::chrono;

chr::year_month_day ymd(int y, unsigned m, unsigned d) {
    return chr::year_month_day{chr::year{y}, chr::month{m}, chr::day{d}};
}

// Returns the amounts in the order of the snapshot's balances, which follows the account list:
// Lönekonto, Sparkonto, ISK, Bolån. The tests index the result by that order.
std::vector<std::int64_t> amounts_of(const json& snapshot) {
    std::vector<std::int64_t> out;
    for (const auto& e : snapshot.at("balances")) out.push_back(e.at("amount").get<std::int64_t>());
    return out;
}

struct DateCase {
    chr::year_month_day today;
    std::string newest_snapshot;  // id; its date is the 5th of that month
    std::string oldest_snapshot;
    // Sixteen full months of nine make 144, and the five clothes and four pharmacy purchases make
    // 153. The current month adds those of its nine that are not after today: two on 10 March give
    // 155, all nine give 162.
    std::size_t transaction_count;
    std::string oldest_salary;  // description and date of the oldest month's salary
    std::string oldest_salary_date;
    // The rent is named after the month that follows, so a salary for November goes with a rent
    // for December.
    std::string oldest_rent;
};

// GoogleTest finds this by argument-dependent lookup and shows the date in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << int(c.today.year()) << '-' << unsigned(c.today.month()) << '-'
        << unsigned(c.today.day());
}

class DemoDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(DemoDates, BalanceHistoryFollowsTheCalendarWithFixedAmounts) {
    const DateCase& c = GetParam();
    const json doc = generate_balances(c.today);

    // Three keys: accounts, snapshots and a top-level balances array that stays empty. The amounts
    // are inside the snapshots.
    ASSERT_EQ(doc.size(), 3u);
    EXPECT_EQ(doc.at("balances"), json::array());
    const json expected_accounts = json::parse(R"([
        {"id": "acc-lonekonto", "name": "Lönekonto", "type": "asset", "subtype": "cash"},
        {"id": "acc-sparkonto", "name": "Sparkonto", "type": "asset", "subtype": "cash"},
        {"id": "acc-isk", "name": "ISK Avanza", "type": "asset", "subtype": "equity"},
        {"id": "acc-bolan", "name": "Bolån", "type": "liability"}])");
    EXPECT_EQ(doc.at("accounts"), expected_accounts);

    const json& snaps = doc.at("snapshots");
    ASSERT_EQ(snaps.size(), 18u);
    EXPECT_EQ(snaps.front().at("id"), c.newest_snapshot);
    // Dropping the five characters of "snap-" leaves the year and month: "snap-2025-03" gives
    // "2025-03-05".
    EXPECT_EQ(snaps.front().at("date"), c.newest_snapshot.substr(5) + "-05");
    EXPECT_EQ(snaps.back().at("id"), c.oldest_snapshot);
    EXPECT_EQ(snaps.back().at("date"), c.oldest_snapshot.substr(5) + "-05");

    // Index 17 is the oldest snapshot and 0 the newest. From the oldest to the next, Sparkonto
    // grows by 1373 and Bolån falls by 6623, the same amounts as tx-008 and tx-003 in the
    // transaction test.
    EXPECT_EQ(amounts_of(snaps[17]), (std::vector<std::int64_t>{14738, 73412, 102847, 1892156}));
    EXPECT_EQ(amounts_of(snaps[16]), (std::vector<std::int64_t>{15230, 74785, 100218, 1885533}));
    EXPECT_EQ(amounts_of(snaps[0]), (std::vector<std::int64_t>{38397, 104100, 137085, 1809877}));

    for (std::size_t i = 0; i < snaps.size(); ++i) {
        const json& s = snaps[i];
        if (i + 1 < snaps.size()) {
            // Dates are written year first with leading zeros, so comparing them as text orders
            // them in time. Each must be strictly newer than the one after it.
            EXPECT_GT(s.at("date").get<std::string>(), snaps[i + 1].at("date").get<std::string>());
        }
        const auto a = amounts_of(s);
        ASSERT_EQ(a.size(), 4u);
        EXPECT_EQ(s.at("balances")[0].at("accountId"), "acc-lonekonto");
        EXPECT_EQ(s.at("balances")[3].at("accountId"), "acc-bolan");
        // Lönekonto and ISK may move either way but stay within bounds. ISK does fall in the
        // second month, from 102847 to 100218, so it cannot be held to the steady growth required
        // of Sparkonto.
        EXPECT_TRUE(a[0] >= 8000 && a[0] <= 45000) << s.at("id");
        EXPECT_TRUE(a[2] >= 80000 && a[2] <= 200000) << s.at("id");
        if (i + 1 < snaps.size()) {
            const auto older = amounts_of(snaps[i + 1]);
            EXPECT_GT(a[1], older[1]) << "Sparkonto only grows";
            EXPECT_LT(a[3], older[3]) << "Bolån only shrinks";
        }
    }
}

TEST_P(DemoDates, TransactionsStopAtTodayAndKeepTheirAmounts) {
    const DateCase& c = GetParam();
    const json doc = generate_transactions(c.today);
    ASSERT_EQ(doc.size(), 2u);

    const json& cats = doc.at("categories");
    // The categories must equal the program's defaults in content and order, so a change to that
    // table carries over to the demo without an edit here.
    ASSERT_EQ(cats.size(), kDefaultCategories.size());
    for (std::size_t i = 0; i < cats.size(); ++i) {
        EXPECT_EQ(cats[i], (json{{"id", kDefaultCategories[i].id},
                                 {"name", kDefaultCategories[i].name},
                                 {"type", kDefaultCategories[i].type}}));
    }

    const json& txs = doc.at("transactions");
    ASSERT_EQ(txs.size(), c.transaction_count);

    char today_text[16];
    // Gives today the same form as the dates in the document, so that the comparison below can be
    // made on text. The ten characters and the terminator fit the buffer.
    std::snprintf(today_text, sizeof today_text, "%04d-%02u-%02u", int(c.today.year()),
                  unsigned(c.today.month()), unsigned(c.today.day()));
    std::set<std::string> ids;
    int clothes = 0, pharmacy = 0;
    for (std::size_t i = 0; i < txs.size(); ++i) {
        const json& t = txs[i];
        const auto date = t.at("date").get<std::string>();
        EXPECT_LE(date, today_text);
        if (i + 1 < txs.size()) {
            // Strictly newer, so no two transactions share a date. An entry added to the generator
            // needs a day of its own.
            EXPECT_GT(date, txs[i + 1].at("date").get<std::string>());
        }
        EXPECT_EQ(t.at("accountId"), "acc-lonekonto");
        EXPECT_TRUE(t.at("amount").is_number_integer());
        const bool transfer = t.at("description") == "ÖVERFÖRING SPARKONTO";
        EXPECT_EQ(t.contains("isTransfer"), transfer);
        // A transaction has either a category or the transfer mark, never both or neither. The
        // isTransfer key is left out, not set to false, for the others.
        EXPECT_EQ(t.contains("categoryId"), !transfer);
        if (transfer) {
            EXPECT_EQ(t.at("isTransfer"), true);
        }
        // Money comes in exactly when the category is the salary. A transfer has no category, so
        // the empty default makes the right side false and its amount may not be positive.
        EXPECT_EQ(t.at("amount").get<std::int64_t>() > 0, t.value("categoryId", "") == "cat-lon")
            << t.dump();
        ids.insert(t.at("id").get<std::string>());
        if (t.at("description") == "H&M") ++clothes;
        if (t.at("description") == "APOTEK HJÄRTAT") ++pharmacy;
        // The turn of the year is the edge case of naming the rent after the next month: on 27
        // December it must wrap round to January.
        if (date.substr(5) == "12-27") {
            EXPECT_EQ(t.at("description"), "HYRA JANUARI");
        }
    }
    EXPECT_EQ(ids.size(), txs.size());
    // Clothes and pharmacy do not occur every month. Their totals are the same for every date in
    // the table, which is what lets transaction_count be worked out from the months alone.
    EXPECT_EQ(clothes, 5);
    EXPECT_EQ(pharmacy, 4);

    // The oldest month never changes amounts or numbering.
    struct Expected {
        const char* id;
        std::string description;
        // Null for the transfer, which has no category; the check of categoryId is then skipped.
        std::int64_t amount;
        const char* category;
    };
    // Numbers follow the generator's order within a month, not the date: the salary of the 25th is
    // tx-001, and the purchase of the 5th is tx-009.
    const std::vector<Expected> oldest{
        {"tx-001", c.oldest_salary, 24751, "cat-lon"},
        {"tx-002", c.oldest_rent, -8072, "cat-boende"},
        {"tx-003", "AMORTERING + RÄNTA", -6623, "cat-boende"},
        {"tx-004", "ICA KVANTUM", -1256, "cat-mat"},
        {"tx-005", "SL MÅNADSKORT", -481, "cat-transport"},
        {"tx-006", "HEMKÖP", -750, "cat-mat"},
        {"tx-007", "NETFLIX", -158, "cat-noje"},
        {"tx-008", "ÖVERFÖRING SPARKONTO", -1373, nullptr},
        {"tx-009", "WILLYS", -1175, "cat-mat"},
    };
    for (const Expected& e : oldest) {
        const json* found = nullptr;
        // Looked up by id because the document is sorted by date, newest first, so position says
        // nothing about numbering.
        for (const auto& t : txs) {
            if (t.at("id") == e.id) found = &t;
        }
        // Fatal, because the lines below dereference the pointer.
        ASSERT_NE(found, nullptr) << e.id;
        EXPECT_EQ(found->at("amount").get<std::int64_t>(), e.amount) << e.id;
        EXPECT_EQ(found->at("description"), e.description) << e.id;
        if (e.category) {
            EXPECT_EQ(found->at("categoryId"), e.category) << e.id;
        }
        // The first seven characters are year and month: all nine entries must lie in the month of
        // the oldest salary.
        EXPECT_EQ(found->at("date").get<std::string>().substr(0, 7),
                  c.oldest_salary_date.substr(0, 7))
            << e.id;
        if (std::string_view(e.id) == "tx-001") {
            EXPECT_EQ(found->at("date"), c.oldest_salary_date);
        }
    }
    EXPECT_EQ(txs.back().at("id"), "tx-009") << "WILLYS on the 5th is the oldest";
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, DemoDates,
    ::testing::Values(DateCase{ymd(2025, 3, 10), "snap-2025-03", "snap-2023-10", 155,
                               "LÖN NOVEMBER", "2023-11-25", "HYRA DECEMBER"},
                      // January: the oldest record lies in the year before last.
                      DateCase{ymd(2025, 1, 15), "snap-2025-01", "snap-2023-08", 157,
                               "LÖN SEPTEMBER", "2023-09-25", "HYRA OKTOBER"},
                      // Before the 5th the current month adds nothing; its record is dated ahead.
                      DateCase{ymd(2024, 12, 1), "snap-2024-12", "snap-2023-07", 153, "LÖN AUGUSTI",
                               "2023-08-25", "HYRA SEPTEMBER"},
                      DateCase{ymd(2025, 6, 4), "snap-2025-06", "snap-2024-01", 153, "LÖN FEBRUARI",
                               "2024-02-25", "HYRA MARS"},
                      // From the 28th on all nine of the current month are there.
                      DateCase{ymd(2024, 2, 28), "snap-2024-02", "snap-2022-09", 162, "LÖN OKTOBER",
                               "2022-10-25", "HYRA NOVEMBER"},
                      DateCase{ymd(2025, 12, 31), "snap-2025-12", "snap-2024-07", 162,
                               "LÖN AUGUSTI", "2024-08-25", "HYRA SEPTEMBER"}));

TEST(DemoTransactions, NewestOfTenthOfMarch) {
    const json txs = generate_transactions(ymd(2025, 3, 10)).at("transactions");
    // The sixteen earlier months use up 153 numbers. The transfer of the 10th and the purchase of
    // the 5th come next, as they are last in a month's order, and the entries still to come take
    // no numbers.
    EXPECT_EQ(txs[0].at("id"), "tx-154");
    EXPECT_EQ(txs[0].at("date"), "2025-03-10");
    EXPECT_EQ(txs[0].at("isTransfer"), true);
    EXPECT_EQ(txs[1].at("id"), "tx-155");
    EXPECT_EQ(txs[1].at("date"), "2025-03-05");
    EXPECT_EQ(txs[1].at("description"), "WILLYS");
}

TEST(DemoTransactions, ShopAndServiceRotateEveryMonth) {
    // k = 1, 2, 3 of the oldest three months.
    const json txs = generate_transactions(ymd(2025, 3, 31)).at("transactions");
    std::vector<std::string> groceries, streaming;
    // Walks from the back, because the newest comes first in the document, so index 0 of each list
    // belongs to the oldest month.
    for (auto it = txs.rbegin(); it != txs.rend(); ++it) {
        const auto day = it->at("date").get<std::string>().substr(8);
        // Day 20 holds the rotating grocery shop and day 12 the streaming service. Dates are
        // unique, so the day is enough to tell them apart.
        if (day == "20") groceries.push_back(it->at("description"));
        if (day == "12") streaming.push_back(it->at("description"));
    }
    // Fatal, so that the indexing below cannot run past the end of a list that came out too short.
    ASSERT_GE(groceries.size(), 3u);
    ASSERT_GE(streaming.size(), 3u);
    EXPECT_EQ(groceries[0], "ICA KVANTUM");
    EXPECT_EQ(groceries[1], "COOP KONSUM");
    EXPECT_EQ(groceries[2], "ICA MAXI");
    EXPECT_EQ(streaming[0], "NETFLIX");
    EXPECT_EQ(streaming[1], "HBO MAX");
    EXPECT_EQ(streaming[2], "SPOTIFY");
}

TEST(DemoRandom, IsTheAbsoluteValueOfTheDoubleMix) {
    // Expected values worked out apart from the program, each seed chosen for
    // the step of the rule that it exercises: a wrong shift, a missing XOR,
    // arithmetic that does not wrap modulo 2^64, or a negative value read
    // without its absolute value each changes at least one of them.
    const struct {
        std::uint64_t seed;
        std::uint64_t expected;
        const char* exercises;
    } cases[] = {
        {0, 13622895711870u, "no wrap, no shifted bits, positive"},
        {1, 1217759518843138337u, "the second step's XOR of x >> 16"},
        {1000, 260800705458580996u, "the product wraps modulo 2^64"},
        {65535, 4362441669944307891u, "the largest seed the demo uses"},
        {42, 4194890968442101455u, "negative as a signed number: its absolute value"},
        {12345, 1023320979538447357u, "negative, wrapping and shifted together"},
    };
    // For seed 42 the mixed 64-bit word is 14251853105267450161. Its top bit is set, so as a
    // signed number it is -4194890968442101455, and the result is that number without its sign.
    for (const auto& c : cases) EXPECT_EQ(demo_random(c.seed), c.expected) << c.exercises;
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
