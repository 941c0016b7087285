/*
 * Builds the demo's two JSON documents from today's date and an arithmetic draw on fixed seeds, so
 * one day gives the same content each time. Both generators walk from the oldest month to today's,
 * because balances carry over from month to month and transaction ids count upwards, and put the
 * result newest first at the end. Their seeds are tied together: a month's transfer and mortgage
 * payment draw the same numbers as the savings and mortgage steps in that month's record. Changing
 * a seed, a modulus or the month count in one generator therefore means changing the other.
 */
#include "demo/demo_data.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "text/calendar.h"
#include "text/json_text.h"
#include "transactions/default_categories.h"

namespace saldovyn {

using nlohmann::json;
namespace chr = std::chrono;

namespace {

constexpr std::string_view kSalaryAccount = "acc-lonekonto";

// Unsigned arithmetic, so the product may wrap without harm. The shift brings higher bits of x
// down into the low ones; for x below 65536 it adds nothing, so mix(1) is 1103515245 + 12345 =
// 1103527590.
std::uint64_t mix(std::uint64_t x) { return (x * 1103515245u + 12345u) ^ (x >> 16); }

// Drops the day before counting back, so a 31st cannot land on a missing date: 17 months before
// 2024-03-31 is 2022-10.
chr::year_month month_back(chr::year_month_day today, int months_back) {
    return monthAfter(today.year() / today.month(), -months_back);
}

std::string_view month_name(chr::month m) {
    static constexpr std::array<std::string_view, 12> kNames{
        "JANUARI", "FEBRUARI", "MARS",      "APRIL",   "MAJ",      "JUNI",
        "JULI",    "AUGUSTI",  "SEPTEMBER", "OKTOBER", "NOVEMBER", "DECEMBER"};
    // Months count from 1 and the array from 0, so January reads index 0. The month must be a
    // valid one, as no bounds check follows.
    return kNames[static_cast<unsigned>(m) - 1];
}

// The draw r mod n of a seed as a signed amount.
std::int64_t draw(std::uint64_t seed, std::uint64_t n) {
    // The result lies in 0 to n - 1, so a modulus of 501 gives 0 to 500. n must not be zero.
    return static_cast<std::int64_t>(demo_random(seed) % n);
}

json account(std::string_view id, std::string_view name, std::string_view type,
             std::string_view subtype) {
    json a = {{"id", id}, {"name", name}, {"type", type}};
    // An empty subtype leaves the key out altogether, as for the mortgage.
    if (!subtype.empty()) a["subtype"] = subtype;
    return a;
}

}  // namespace

std::uint64_t demo_random(std::uint64_t seed) {
    const std::uint64_t v = mix(mix(seed));
    // The absolute value of v read as a signed number, taken in unsigned
    // arithmetic so that the most negative value cannot overflow.
    return static_cast<std::int64_t>(v) < 0 ? std::uint64_t{0} - v : v;
}

json generate_balances(chr::year_month_day today) {
    // The order here must match that of the amounts array below, since the entries pair the two by
    // index.
    static constexpr std::array<std::string_view, 4> kIds{"acc-lonekonto", "acc-sparkonto",
                                                          "acc-isk", "acc-bolan"};
    json accounts = json::array({
        account(kIds[0], "Lönekonto", "asset", "cash"),
        account(kIds[1], "Sparkonto", "asset", "cash"),
        account(kIds[2], "ISK Avanza", "asset", "equity"),
        account(kIds[3], "Bolån", "liability", ""),
    });

    // Amounts of the oldest record, 17 months back; the loop changes them in place, so each month
    // builds on the one before.
    std::int64_t salary = 14738;
    std::int64_t savings = 73412;
    std::int64_t isk = 102847;
    std::int64_t mortgage = 1892156;

    json snapshots = json::array();
    for (std::uint64_t r = 0; r <= 17; ++r) {
        // The first pass writes the starting amounts untouched, which leaves 17 steps for 18
        // records.
        if (r > 0) {
            // A step of -4000 to +6000, held within 8000 to 45000.
            salary =
                std::clamp<std::int64_t>(salary + draw(1001 + 127 * r, 10001) - 4000, 8000, 45000);
            // Grows by 500 to 3500 a month. The seed for r = 1 is 2003 + 251 = 2254, the first
            // seed of the transfer in generate_transactions, so the month's transfer equals this
            // growth.
            savings += draw(2003 + 251 * r, 3001) + 500;
            isk = std::clamp<std::int64_t>(isk + draw(3001 + 509 * r, 13001) - 5000, 80000, 200000);
            // Falls by 3000 to 7000 a month, at most 119000 in all, so it stays well above zero.
            // Its seed for r = 1 is 4007 + 1021 = 5028, where the mortgage payments start.
            mortgage -= draw(4007 + 1021 * r, 4001) + 3000;
        }
        const auto ym = month_back(today, 17 - static_cast<int>(r));
        const std::array<std::int64_t, 4> amounts{salary, savings, isk, mortgage};
        json entries = json::array();
        for (std::size_t i = 0; i < kIds.size(); ++i) {
            entries.push_back({{"accountId", kIds[i]}, {"amount", amounts[i]}});
        }
        snapshots.push_back({{"id", "snap-" + monthText(ym)},
                             {"date", dateText(ym / chr::day{5})},
                             {"balances", std::move(entries)}});
    }
    // The amounts had to be computed oldest first; the document lists the newest first.
    std::reverse(snapshots.begin(), snapshots.end());

    return {{"accounts", std::move(accounts)},
            {"balances", json::array()},
            {"snapshots", std::move(snapshots)}};
}

json generate_transactions(chr::year_month_day today) {
    // How a kind's description is formed: a fixed text, or one that follows the
    // month (salary and rent name a month, shop and service rotate by k mod 3).
    enum class Text { Fixed, Salary, Rent, Groceries, Streaming };
    // Tested against k, which runs from 1 to 17: every third falls on 3, 6, 9, 12 and 15, every
    // fourth on 4, 8, 12 and 16.
    enum class Generated { Always, EveryThird, EveryFourth };
    // One row per recurring transaction. The days stop at 28, so the date exists in February too.
    struct Kind {
        unsigned day;
        Text text;
        std::string_view description;
        std::string_view category;  // empty on the transfer
        std::int64_t base_amount;   // the draw is added to income, taken from expenses
        std::uint64_t modulus;
        std::uint64_t seed_base;
        std::uint64_t seed_step;
        Generated when;
    };
    // In the order of generation, which fixes the running numbers.
    static constexpr std::array<Kind, 11> kKinds{{
        {25, Text::Salary, "LÖN ", "cat-lon", 24000, 2001, 5148, 137, Generated::Always},
        {27, Text::Rent, "HYRA ", "cat-boende", -8000, 1001, 6176, 163, Generated::Always},
        {28, Text::Fixed, "AMORTERING + RÄNTA", "cat-boende", -3000, 4001, 5028, 1021,
         Generated::Always},
        {20, Text::Groceries, "", "cat-mat", -1100, 501, 7198, 179, Generated::Always},
        {18, Text::Fixed, "SL MÅNADSKORT", "cat-transport", -400, 151, 8214, 191,
         Generated::Always},
        {15, Text::Fixed, "HEMKÖP", "cat-mat", -700, 501, 9226, 197, Generated::Always},
        {12, Text::Streaming, "", "cat-noje", -100, 301, 10242, 211, Generated::Always},
        {10, Text::Fixed, "ÖVERFÖRING SPARKONTO", "", -500, 3001, 2254, 251, Generated::Always},
        {5, Text::Fixed, "WILLYS", "cat-mat", -900, 501, 11260, 223, Generated::Always},
        {8, Text::Fixed, "H&M", "cat-klader", -300, 501, 12268, 227, Generated::EveryThird},
        {3, Text::Fixed, "APOTEK HJÄRTAT", "cat-halsa", -200, 301, 13272, 229,
         Generated::EveryFourth},
    }};
    static constexpr std::array<std::string_view, 3> kGroceries{"ICA MAXI", "ICA KVANTUM",
                                                                "COOP KONSUM"};
    static constexpr std::array<std::string_view, 3> kStreaming{"SPOTIFY", "NETFLIX", "HBO MAX"};

    json categories = json::array();
    for (const auto& c : kDefaultCategories) {
        categories.push_back({{"id", c.id}, {"name", c.name}, {"type", c.type}});
    }

    json transactions = json::array();
    // Counts over all months and goes up only for transactions that are written, so skipped ones
    // leave no gap. After the sort the highest numbers tend to stand first.
    unsigned number = 1;
    for (std::uint64_t r = 0; r <= 16; ++r) {
        const auto ym = month_back(today, 16 - static_cast<int>(r));
        const std::uint64_t k = r + 1;
        for (const Kind& kind : kKinds) {
            // Drawn before the checks: each kind uses one draw per month either way.
            const std::int64_t drawn = draw(kind.seed_base + kind.seed_step * r, kind.modulus);
            const bool in_month = kind.when == Generated::Always ||
                                  (kind.when == Generated::EveryThird && k % 3 == 0) ||
                                  (kind.when == Generated::EveryFourth && k % 4 == 0);
            const chr::year_month_day date{ym.year(), ym.month(), chr::day{kind.day}};
            // The date check can drop something only in today's month, the last pass. If today is
            // the 12th, that month keeps the rows of the 12th, 10th and 5th; at k = 17 neither of
            // the occasional kinds is due.
            if (!in_month || date > today) continue;

            std::string description(kind.description);
            switch (kind.text) {
                case Text::Fixed:
                    break;
                case Text::Salary:
                    description += month_name(ym.month());
                    break;
                case Text::Rent:
                    // Rent is named after the month it pays for: the one dated 27 December says
                    // JANUARI.
                    description += month_name(monthAfter(ym, 1).month());
                    break;
                case Text::Groceries:
                    description = kGroceries[k % 3];
                    break;
                case Text::Streaming:
                    description = kStreaming[k % 3];
                    break;
            }
            // The draw always moves the amount away from zero: salary is 24000 to 26000, rent
            // -8000 to -9000.
            const std::int64_t amount =
                kind.base_amount > 0 ? kind.base_amount + drawn : kind.base_amount - drawn;

            char id[32];
            // At most 17 * 9 + 5 + 4 = 162 transactions arise, so three digits are enough and the
            // ids keep one width.
            std::snprintf(id, sizeof id, "tx-%03u", number++);
            json t = {{"id", id},
                      {"date", dateText(ym / chr::day{kind.day})},
                      {"amount", amount},
                      {"description", std::move(description)},
                      {"accountId", kSalaryAccount}};
            if (kind.category.empty()) {
                // A transfer carries this mark in place of a category.
                t["isTransfer"] = true;
            } else {
                t["categoryId"] = kind.category;
            }
            transactions.push_back(std::move(t));
        }
    }
    // Compares dates as text, which is right only while dateText writes year, month and day in
    // that order at fixed width. No two kinds share a day, so no dates tie.
    std::stable_sort(transactions.begin(), transactions.end(), [](const json& a, const json& b) {
        return a.at("date").get_ref<const std::string&>() >
               b.at("date").get_ref<const std::string&>();
    });

    return {{"categories", std::move(categories)}, {"transactions", std::move(transactions)}};
}

std::string demo_document_text(const json& document) {
    // The stored form's writer; nlohmann::json keeps object members in a
    // std::map, so they come out in byte order of their keys.
    std::string out;
    JsonTextWriter(out).value(document);
    return out;
}

}  // namespace saldovyn
