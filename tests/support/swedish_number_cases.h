#pragma once

// Number texts as users paste them and banks write them, and what every reader
// of amounts makes of them: the balance paste, the statement import, the
// monthly table's editor and the add-transaction dialog all read through
// parseSwedishNumber, and their tests run these cases through their own
// entrances.

#include <optional>
#include <string_view>
#include <vector>

#include "text/swedish_number.h"

namespace saldovyn::test {

struct NumberCase {
    std::string_view text;
    std::optional<double> value;  // none: refused
};

// Each cell read alone, in a column that says nothing about its marks.
inline constexpr NumberCase kSwedishNumberCases[] = {
    // Plain numbers, either decimal mark.
    {"0", 0},
    {"12", 12},
    {"-5", -5},
    {"+3", 3},
    {"007", 7},
    {"12,5", 12.5},
    {"12.5", 12.5},
    {"52000,50", 52000.5},
    {"-1234.5678", -1234.5678},
    {".5", 0.5},
    {",5", 0.5},
    {"12.", 12},
    {"12,", 12},
    {"-1.", -1},
    // Thousands grouped with spaces, points or commas.
    {"12 500", 12500},
    {"12 500,00 kr", 12500},
    {"1 234,50", 1234.5},
    {"12\u00A0500", 12500},
    {"1\u202F234\u202F567,89", 1234567.89},
    {"1\u00A0234,5\u00A0SEK", 1234.5},
    {"1,234,567", 1234567},
    {"1.234.567", 1234567},
    {"1.234,50", 1234.5},
    {"1,234.50", 1234.5},
    {"3.000,00", 3000},
    {"-1.249,00", -1249},
    {"24.778,76", 24778.76},
    {"1.234.567,89", 1234567.89},
    // A lone mark before three digits: a decimal mark unless the column says
    // otherwise. Digits that cannot be a first group settle it alone.
    {"1.234", 1.234},
    {"1,234", 1.234},
    {"-450.980", -450.98},
    {"1234.567", 1234.567},
    {"0,123", 0.123},
    // Signs before or after, parentheses.
    {"\u22121 234,50", -1234.5},
    {"\u2013200", -200},
    {"200-", -200},
    {"200\u2212", -200},
    {"- 200", -200},
    {"(200)", -200},
    {"-(200)", -200},
    {"(1 079,40 kr)", -1079.4},
    {"(1 079,40) kr", -1079.4},
    // Currency.
    {"-1 079,40 kr", -1079.4},
    {"500kr", 500},
    {"500 KR", 500},
    {"500 sek", 500},
    {"99:-", 99},
    {"  -99:-  ", -99},
    {"\u22121\u00A0234\u00A0kr", -1234},  // the money text of the views
    // Exponents on numbers with a decimal point.
    {"1e3", 1000},
    {"-12.5e1", -125},
    {"1E-2", 0.01},
    {"+3e2", 300},
    {".5e1", 5},
    {"1e-400", 0},
    {"0.0000e999", 0},
    // Surrounding white space of any kind.
    {" -12.5e1 ", -125},
    {"\t 12,5 \u00A0", 12.5},
    {"\u3000\uFEFF7\u2009", 7},
    // Refused: nothing but the whole cell is read.
    {"", std::nullopt},
    {"  ", std::nullopt},
    {"-", std::nullopt},
    {"kr", std::nullopt},
    {".", std::nullopt},
    {",", std::nullopt},
    {"()", std::nullopt},
    {"abc", std::nullopt},
    {"500 kr extra", std::nullopt},
    {"kr 500", std::nullopt},
    {"500 kr kr", std::nullopt},
    {"12 %", std::nullopt},
    {"+3e2x", std::nullopt},
    {"1,2,3", std::nullopt},
    {"1.23.456", std::nullopt},
    {"1 23", std::nullopt},
    {"1 2345", std::nullopt},
    {"12  500", std::nullopt},
    {"1 234.567,50", std::nullopt},
    {"12,34.5", std::nullopt},
    {"1.234,56,7", std::nullopt},
    {"1.234.5", std::nullopt},
    {"1_000", std::nullopt},
    {"1'000", std::nullopt},
    {"--5", std::nullopt},
    {"-5-", std::nullopt},
    {"5+", std::nullopt},
    {"(200", std::nullopt},
    {"200)", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"1,5e3", std::nullopt},
    {"1 000e3", std::nullopt},
    {"1e400", std::nullopt},
    {"Infinity", std::nullopt},
    {"NaN", std::nullopt},
    {"0x10", std::nullopt},
};

// The cells of one column; the last one is read with what all of them say.
struct ColumnCase {
    std::vector<std::string_view> cells;
    MarkRole point;
    MarkRole comma;
    double last;  // the reading of the last cell
};

inline const std::vector<ColumnCase> kColumnCases = {
    // Comma decimals elsewhere: the point groups thousands.
    {{"12,50", "1.234"}, MarkRole::Thousands, MarkRole::Decimal, 1234},
    {{"-1 079,40 kr", "2.000"}, MarkRole::Thousands, MarkRole::Decimal, 2000},
    {{"1.234,50", "3.000"}, MarkRole::Thousands, MarkRole::Decimal, 3000},
    {{"1.234.567", "1.234"}, MarkRole::Thousands, MarkRole::Decimal, 1234},
    // Point decimals elsewhere: the comma groups thousands.
    {{"12.50", "1,234"}, MarkRole::Decimal, MarkRole::Thousands, 1234},
    {{"1,234,567", "-1,234"}, MarkRole::Decimal, MarkRole::Thousands, -1234},
    // Nothing said: decimal marks, as three-decimal bank amounts need.
    {{"-450.980", "-12.345", "1.234"}, MarkRole::Unknown, MarkRole::Unknown, 1.234},
    {{"abc", "", "12 500", "1e3", "1,234"}, MarkRole::Unknown, MarkRole::Unknown, 1.234},
    // Cells that disagree leave the lone mark a decimal mark, in any order.
    {{"1.234.567", "12.5", "1.234"}, MarkRole::Decimal, MarkRole::Decimal, 1.234},
    {{"12.5", "1.234.567", "1.234"}, MarkRole::Decimal, MarkRole::Decimal, 1.234},
    // A cell that reads one way only is read so whatever the column says.
    {{"1.234.567", "12.5"}, MarkRole::Decimal, MarkRole::Decimal, 12.5},
    {{"12,50", "1234.567"}, MarkRole::Decimal, MarkRole::Decimal, 1234.567},
};

}  // namespace saldovyn::test
