#pragma once

#include <string>
#include <utility>
#include <vector>

namespace saldovyn::test {

// One cell of a fixture workbook.
struct XlsxCell {
    enum Kind { Shared, Inline, Number, Date, CustomDate } kind = Shared;
    std::string value;  // the text, the number as written, or the date as YYYY-MM-DD
};
inline XlsxCell text(std::string s) { return {XlsxCell::Shared, std::move(s)}; }
inline XlsxCell inlineText(std::string s) { return {XlsxCell::Inline, std::move(s)}; }
inline XlsxCell number(std::string s) { return {XlsxCell::Number, std::move(s)}; }
// A date serial number with the built-in short date format.
inline XlsxCell date(std::string ymd) { return {XlsxCell::Date, std::move(ymd)}; }
// A date serial number with the custom format yyyy-mm-dd.
inline XlsxCell customDate(std::string ymd) { return {XlsxCell::CustomDate, std::move(ymd)}; }

// A zip archive of the members (name, contents), deflated.
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& members);

// The bytes of an .xlsx workbook with one sheet holding the rows, numbered
// from 1; an empty row is left out of the sheet as spreadsheets do.
std::string makeXlsx(const std::vector<std::vector<XlsxCell>>& rows);

}  // namespace saldovyn::test
