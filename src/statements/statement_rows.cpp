/*
 * Supplies a statement's rows to the reader from CSV text or from a ready cell table, behind one
 * interface. The caller goes through the header candidates first, then settles the separator with
 * useSeparatorOf or guessSeparator, and only after that asks for header fields, samples and rows,
 * since those split a text at the stored separator_. For a table the separator calls do nothing.
 * Samples and forEachRow pass over blank rows, while indexes and line numbers still refer to the
 * source.
 */
#include "statements/statement_rows.h"

#include <algorithm>
#include <deque>

#include "text/unicode_text.h"

namespace saldovyn {

namespace {

constexpr std::size_t kHeaderSearchLines = 30;

// One semicolon is enough to choose it, so in "2025-09-30;-12,50" the comma stays inside the
// amount.
char separatorOf(std::string_view line) { return line.find(';') != line.npos ? ';' : ','; }

// The fields are copied into strings because the views may point into `unquoted`, which ends with
// this call.
std::vector<std::string> fieldsOf(std::string_view line, char separator, bool trim) {
    std::vector<std::string_view> views;
    std::deque<std::string> unquoted;
    splitCsvRecord(line, separator, views, unquoted);
    std::vector<std::string> fields;
    fields.reserve(views.size());
    for (const std::string_view f : views) fields.emplace_back(trim ? text::trim(f) : f);
    return fields;
}

std::vector<std::string> trimmed(const std::vector<std::string>& cells) {
    std::vector<std::string> out;
    out.reserve(cells.size());
    for (const auto& c : cells) out.emplace_back(text::trim(c));
    return out;
}

// True for a row without any cells as well.
bool blankCells(const std::vector<std::string>& cells) {
    return std::all_of(cells.begin(), cells.end(),
                       [](const std::string& c) { return text::trim(c).empty(); });
}

}  // namespace

TextRows::TextRows(std::string_view text) : records_(csvRecords(text)) {}

std::size_t TextRows::headerCandidates() const {
    // Up to 30 lines may stand above the header, so the header itself may be record 31: hence the
    // + 1.
    return std::min(size(), kHeaderSearchLines + 1);
}

std::vector<std::string> TextRows::candidateFields(std::size_t i) const {
    return fieldsOf(records_[i].text, separatorOf(records_[i].text), false);
}

void TextRows::useSeparatorOf(std::size_t i) { separator_ = separatorOf(records_[i].text); }

// A semicolon in one of the first 31 records settles it for the whole file, even if the others
// hold only commas.
void TextRows::guessSeparator() {
    separator_ = ',';
    for (std::size_t i = 0; i < headerCandidates(); ++i) {
        if (records_[i].text.find(';') != std::string_view::npos) separator_ = ';';
    }
}

std::vector<std::string> TextRows::headerFields(std::size_t i) const {
    return fieldsOf(records_[i].text, separator_, true);
}

std::vector<SampleRow> TextRows::sample(std::size_t from, std::size_t count) const {
    std::vector<SampleRow> rows;
    for (std::size_t i = from; i < size() && rows.size() < count; ++i) {
        const std::string_view line = text::trim(records_[i].text);
        // The index counts blank rows too, so it can be used as `from` in forEachRow.
        if (!line.empty()) rows.push_back({i, fieldsOf(line, separator_, true)});
    }
    return rows;
}

void TextRows::forEachRow(std::size_t from, std::size_t width,
                          const std::function<void(int, const RowFields&)>& fn) const {
    RowFields fields;
    fields.reserve(width);
    std::deque<std::string> unquoted;
    for (std::size_t i = from; i < size(); ++i) {
        const std::string_view text = text::trim(records_[i].text);
        if (text.empty()) continue;
        // Both buffers are reused from row to row, so the fields given to fn hold only during that
        // call.
        fields.clear();
        unquoted.clear();
        splitCsvRecord(text, separator_, fields, unquoted);
        fn(line(i), fields);
    }
}

std::size_t TableRows::headerCandidates() const {
    if (table_.empty()) return 0;
    const long lastCandidate = long{table_.front().line} + long{kHeaderSearchLines};
    std::size_t candidates = 0;
    while (candidates < size() && table_[candidates].line <= lastCandidate) ++candidates;
    return candidates;
}

std::vector<std::string> TableRows::candidateFields(std::size_t i) const {
    return table_[i].cells;
}

std::vector<std::string> TableRows::headerFields(std::size_t i) const {
    return trimmed(table_[i].cells);
}

std::vector<SampleRow> TableRows::sample(std::size_t from, std::size_t count) const {
    std::vector<SampleRow> rows;
    for (std::size_t i = from; i < size() && rows.size() < count; ++i) {
        if (blankCells(table_[i].cells)) continue;
        std::vector<std::string> cells = trimmed(table_[i].cells);
        // A sheet leaves the empty cells at the end of a row out.
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        rows.push_back({i, std::move(cells)});
    }
    return rows;
}

void TableRows::forEachRow(std::size_t from, std::size_t width,
                           const std::function<void(int, const RowFields&)>& fn) const {
    RowFields fields;
    for (std::size_t i = from; i < size(); ++i) {
        const auto& cells = table_[i].cells;
        if (blankCells(cells)) continue;
        // The views point into the table's own cells, untrimmed. A row longer than `width` keeps
        // its extra cells.
        fields.assign(cells.begin(), cells.end());
        if (fields.size() < width) fields.resize(width);
        fn(table_[i].line, fields);
    }
}

}  // namespace saldovyn
