#pragma once

#include <optional>
#include <string_view>

namespace saldovyn {

// The one reader of number texts as Swedes and their spreadsheets and banks
// write them. A cell reads whole or not at all:
//   [sign] [(] digits [decimal mark digits] [exponent] [)] [sign] [kr | SEK | :-]
// - Surrounding white space (any Unicode space) is ignored, and so is white
//   space between the number and its sign, parenthesis or currency.
// - Thousands are grouped with a space, a no-break space (U+00A0), a narrow
//   no-break space (U+202F), a point or a comma: a first group of one to three
//   digits, then groups of exactly three.
// - The decimal mark is a comma or a point. When both occur, the last one is
//   the decimal mark; a mark that occurs more than once groups thousands.
// - A sign is "-", "+" (leading only), the minus sign U+2212 or the en dash
//   U+2013, before or after the number; an amount in parentheses is negative.
// - The currency suffix is "kr", "SEK" or ":-" in any case, with or without a
//   space before it.
// - ".5" reads 0.5; "12," and "12." read 12.
// - An exponent ("1e3", "-12.5e1") is read on a number without grouping whose
//   decimal mark, if any, is a point.
// - Values that overflow a double are refused.

enum class MarkRole { Unknown, Decimal, Thousands };

// What the cells of one column say about the point and the comma.
struct NumberMarks {
    MarkRole point = MarkRole::Unknown;
    MarkRole comma = MarkRole::Unknown;
};

// Learns from one cell; call it for every cell of the column before reading
// any. A cell that uses a mark as the decimal mark makes it Decimal, and the
// other mark Thousands unless something says otherwise; a cell that groups
// thousands with a mark makes that mark Thousands and the other Decimal.
// Decimal wins over Thousands: a column whose cells disagree reads its
// ambiguous cells as today (with a decimal mark), whatever the order of its
// cells. Cells that are no number, or a lone mark before three digits
// ("1.234"), say nothing.
void learnMarks(NumberMarks& marks, std::string_view cell);

// The whole cell as a number, or none. A lone mark followed by exactly three
// digits (after one to three digits, the first not 0) reads by `column`: as a
// thousands separator when the column has that mark as Thousands, otherwise as
// a decimal mark.
std::optional<double> parseSwedishNumber(std::string_view cell, const NumberMarks& column = {});

}  // namespace saldovyn
