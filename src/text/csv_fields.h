#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace saldovyn {

// Comma-separated text as RFC 4180 quotes it: a field may stand in double
// quotes, inside which the separator and line breaks are ordinary characters
// and "" stands for one quote.

// Appends the fields of one record to `fields`. A quote outside a quoted
// stretch starts one and is not kept, so that sloppy quoting still reads. A
// field without quotes, or quoted whole with no quote inside, is a view of
// `record`; any other is unquoted into `unquoted`, whose elements stay where
// they are. A record gives at least one field; a trailing separator gives an
// empty last field.
void splitCsvRecord(std::string_view record, char separator, std::vector<std::string_view>& fields,
                    std::deque<std::string>& unquoted);

// True when a record that ends here is still inside quotes: it goes on at the
// next line.
bool endsInsideQuotes(std::string_view record);

// One record of a text: a line, or several when a quoted field holds a line
// break. `line` is the number of the line it starts on, from 1.
struct CsvRecord {
    std::string_view text;
    std::size_t line = 0;
};

// The lines of a text, each without its line end: CR LF, a lone CR or LF.
// The one line rule of pasted and read tables.
std::vector<std::string_view> textLines(std::string_view text);

// The records that the lines of a text make (views into that one text, in its
// order, each without its line end): a line that ends inside quotes goes on
// over the next ones, line ends included; a record still open at the end of
// the text ends there.
std::vector<CsvRecord> csvRecords(const std::vector<std::string_view>& lines);
// The same for a whole text, in its textLines.
std::vector<CsvRecord> csvRecords(std::string_view text);

// The field as a CSV file holds it: in double quotes, its quotes doubled, when
// it holds a comma, a quote or a line break; as it is otherwise.
std::string csvField(std::string_view text);

}  // namespace saldovyn
