/*
 * Tells from the header names which columns a statement is read from. normalisedHeader brings the
 * fields into the form that the other functions compare with, so it has to run before them.
 * findColumns then tries lists of name rules in order of preference, and headerRowByNames uses
 * both to pick the header among the opening rows. recogniseLayout instead asks for a whole set of
 * names, for exports where a single name would mislead. Columns are positions from 0, with -1 for
 * none.
 */
#include "statements/header_names.h"

#include <algorithm>
#include <array>

#include "text/unicode_text.h"

namespace saldovyn {

namespace {

bool contains(std::string_view h, std::string_view part) { return h.find(part) != h.npos; }

using NameRule = bool (*)(std::string_view);

// "datum" may stand anywhere in the name, so "transaktionsdatum" fits. "date" must be the whole
// name, which leaves "completed date" and "value date" to the ranked rules below.
bool isDateHeader(std::string_view h) {
    return contains(h, "bokföringsdag") || contains(h, "bokforingsdatum") || contains(h, "datum") ||
           h == "date";
}
// "amount" must be the whole name, so "Amount (SEK)" fits only after withoutUnit has taken off the
// unit.
bool isAmountHeader(std::string_view h) {
    return contains(h, "belopp") || h == "amount" || h == "summa";
}
bool isTextHeader(std::string_view h) {
    return contains(h, "text") || contains(h, "mottagare") || contains(h, "beskrivning") ||
           h == "description";
}

// Names other banks and apps use, tried only where the names above find no
// column of the kind; for dates, in this order: the booking day before the
// day of the purchase, that before the value day.
bool isBookingDayHeader(std::string_view h) {
    return contains(h, "bokfdag") || contains(h, "bokförd") || h == "completed date" ||
           h == "booking date" || h == "posting date";
}
bool isTransactionDayHeader(std::string_view h) {
    return contains(h, "transdag") || h == "transaction date" || h == "started date";
}
bool isValueDayHeader(std::string_view h) { return contains(h, "valutadag") || h == "value date"; }
bool isFurtherAmountHeader(std::string_view h) {
    return contains(h, "insättningar/uttag") || contains(h, "insättning/uttag");
}
bool isFurtherTextHeader(std::string_view h) {
    // Whole names only: "transaktion" must not take "Transaktionsdag".
    static constexpr std::array<std::string_view, 10> kNames = {
        "rubrik",   "meddelande", "transaktion", "referens",    "namn", "ytterligare detaljer",
        "merchant", "payee",      "reference",   "counterparty"};
    return std::find(kNames.begin(), kNames.end(), h) != kNames.end();
}

// The leftmost match wins: "datum;valutadatum" gives 0.
int findColumn(const std::vector<std::string>& header, NameRule matches) {
    for (size_t i = 0; i < header.size(); ++i) {
        if (matches(header[i])) return static_cast<int>(i);
    }
    return -1;
}

// The first rule, in order, that names a column gives it.
template <size_t N>
int findColumn(const std::vector<std::string>& header, const std::array<NameRule, N>& rules,
               bool bankRules) {
    // Each rule goes over the whole header before the next is tried, so rank beats position:
    // "value date;completed date" gives 1. Without the bank rules only the first rule of the list
    // counts.
    for (size_t r = 0; r < (bankRules ? N : 1); ++r) {
        if (const int col = findColumn(header, rules[r]); col >= 0) return col;
    }
    return -1;
}

// "amount (sek)" → "amount".
std::string withoutUnit(std::string h) {
    if (h.ends_with(')')) {
        // Only the last bracket goes: "fee (card) (sek)" becomes "fee (card)". A name that is
        // nothing but "(sek)" has no " (" in it and stays whole.
        if (const size_t open = h.rfind(" ("); open != h.npos && open > 0) {
            h = std::string(text::trim(std::string_view(h).substr(0, open)));
        }
    }
    return h;
}

}  // namespace

// Gives one name per field, empty ones included, so a position found in the result is also the
// position in the data rows.
std::vector<std::string> normalisedHeader(const std::vector<std::string>& fields, bool bankRules) {
    std::vector<std::string> out;
    out.reserve(fields.size());
    for (const auto& f : fields) {
        std::string name(text::trim(text::toLower(f)));
        out.push_back(bankRules ? withoutUnit(std::move(name)) : std::move(name));
    }
    return out;
}

StatementColumns findColumns(const std::vector<std::string>& header, bool bankRules) {
    // The first entry of each list is the plain rule and the only one used without the bank rules,
    // so a new name rule belongs behind it, at the place its rank asks for.
    static constexpr std::array<NameRule, 4> kDates = {isDateHeader, isBookingDayHeader,
                                                      isTransactionDayHeader, isValueDayHeader};
    static constexpr std::array<NameRule, 2> kAmounts = {isAmountHeader, isFurtherAmountHeader};
    static constexpr std::array<NameRule, 2> kTexts = {isTextHeader, isFurtherTextHeader};
    // The values must follow the order of the members in StatementColumns; all three are int, so a
    // swap would still compile.
    return {findColumn(header, kDates, bankRules), findColumn(header, kAmounts, bankRules),
            findColumn(header, kTexts, bankRules)};
}

bool complete(const StatementColumns& c) {
    return c.date >= 0 && c.amount >= 0 && c.description >= 0;
}

// Accepts the further names as well, whether or not the caller reads by the bank rules.
bool isTextLikeHeader(std::string_view h) { return isTextHeader(h) || isFurtherTextHeader(h); }

// Takes "saldo" as part of a longer name ("bokfört saldo"), but "balance" only as the whole name.
int balanceColumn(const std::vector<std::string>& header) {
    return findColumn(header,
                      [](std::string_view h) { return contains(h, "saldo") || h == "balance"; });
}

int statusColumn(const std::vector<std::string>& header) {
    return findColumn(header, [](std::string_view h) { return h == "state" || h == "status"; });
}

// Whole names only, so that a longer name that merely contains "avgift" is not read as a fee.
int feeColumn(const std::vector<std::string>& header) {
    return findColumn(header, [](std::string_view h) {
        return h == "fee" || h == "fees" || h == "avgift" || h == "avgifter";
    });
}

std::optional<std::size_t> headerRowByNames(const RowSource& rows) {
    for (std::size_t i = 0; i < rows.headerCandidates(); ++i) {
        // A line above the header that names only one or two of the columns is passed over, as all
        // three must be found in the same row.
        if (complete(findColumns(normalisedHeader(rows.candidateFields(i), true), true))) return i;
    }
    return std::nullopt;
}

// Expects names from normalisedHeader, as the table is in lower case. The result points into a
// table that lives until the program ends, so the caller must not free it; it is null when no
// layout fits.
const BankLayout* recogniseLayout(const std::vector<std::string>& header) {
    // The basic names would take Nordea's "Mottagare" (an account number) and
    // Swedbank's "Beskrivning" (only the kind of transaction) as the text.
    static const std::vector<BankLayout> kLayouts = {
        {"Nordea",
         {"belopp", "avsändare", "mottagare", "namn"},
         {"rubrik", "namn", "ytterligare detaljer"},
         {}},
        {"Swedbank", {"radnummer", "clearingnummer", "referens", "beskrivning"}, {"referens"}, {}},
        {"SEB", {"bokföringsdatum", "valutadatum", "verifikationsnummer", "text"}, {}, {}},
        {"ICA Banken", {"datum", "text", "typ", "budgetgrupp", "belopp"}, {}, {}},
        {"Handelsbanken", {"reskontradatum", "transaktionsdatum", "text", "belopp"}, {}, {}},
        {"Avanza",
         {"typ av transaktion", "värdepapper/beskrivning", "belopp"},
         {"värdepapper/beskrivning"},
         "typ av transaktion"},
    };
    for (const auto& layout : kLayouts) {
        // Order and extra columns do not matter, only that each listed name is there. The first
        // layout that fits wins, so one whose fields include all those of another must stand
        // before it.
        const bool all = std::all_of(layout.fields.begin(), layout.fields.end(), [&](auto f) {
            return std::find(header.begin(), header.end(), f) != header.end();
        });
        if (all) return &layout;
    }
    return nullptr;
}

int columnNamed(const std::vector<std::string>& header, std::string_view name) {
    // Without this an empty name would match the first empty header field, such as the one a
    // trailing separator leaves.
    if (name.empty()) return -1;
    auto it = std::find(header.begin(), header.end(), name);
    return it == header.end() ? -1 : static_cast<int>(it - header.begin());
}

}  // namespace saldovyn
