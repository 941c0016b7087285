#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/csv_fields.h"

namespace saldovyn {

// Where the rows of a statement come from: the lines of a text, or the rows
// of a worksheet or an HTML table. The reader asks a source for rows and never
// learns which kind it has.

// One row of a worksheet or table. `line` is the number a spreadsheet shows
// for it.
struct CellRow {
    int line = 0;
    std::vector<std::string> cells;

    bool operator==(const CellRow&) const = default;
};
using CellTable = std::vector<CellRow>;

// The error for a file that is neither text nor a workbook that can be read.
inline constexpr const char* kStatementNotReadable =
    "Filen är varken text eller en läsbar Excel-arbetsbok (.xlsx)";
// The error for a page that starts as an HTML table (a bank's older ".xls")
// but cannot be read as one.
inline constexpr const char* kHtmlTableNotReadable =
    "Filen ser ut som en HTML-tabell (bankens äldre .xls) men kunde inte läsas";

// The first rows of a statement, their fields trimmed, for telling its columns
// apart by what they hold.
using SampleRows = std::vector<std::vector<std::string>>;

// A sample row with its place among the source's rows.
struct SampleRow {
    std::size_t index = 0;
    std::vector<std::string> fields;
};

// The fields of one row as views that last until the next row is read.
using RowFields = std::vector<std::string_view>;

class RowSource {
public:
    virtual ~RowSource() = default;

    virtual std::size_t size() const = 0;
    // The number a reader of the file gives row i.
    virtual int line(std::size_t i) const = 0;
    // How many rows from the first may be the header: banks put a title, a
    // period and the account above it, never more than 30 lines.
    virtual std::size_t headerCandidates() const = 0;
    // Row i as a possible header (a text line split at its own separator).
    virtual std::vector<std::string> candidateFields(std::size_t i) const = 0;
    // From now on, rows are split as row i is (the header's separator).
    virtual void useSeparatorOf(std::size_t i) = 0;
    // For a file without a header: the separator the opening rows use.
    virtual void guessSeparator() = 0;
    // Row i split as the rows are, its fields trimmed.
    virtual std::vector<std::string> headerFields(std::size_t i) const = 0;
    // Up to `count` rows that are not blank, from row `from` on, trimmed.
    virtual std::vector<SampleRow> sample(std::size_t from, std::size_t count) const = 0;
    // fn(line number, fields) for every row from `from` on that is not blank.
    // A worksheet row shorter than `width` is padded with empty cells: a
    // sheet leaves its trailing empty cells out, a text line does not.
    virtual void forEachRow(std::size_t from, std::size_t width,
                            const std::function<void(int, const RowFields&)>& fn) const = 0;
    // True when the rows are split from text: there a row with more fields
    // than its header means a separator inside a value that lacks its quotes.
    virtual bool splitFromText() const = 0;
    // The separator the rows are split at; 0 for cells.
    virtual char separator() const = 0;
};

// The records of a pasted text or decoded file: CR LF, a lone CR and LF each end
// a line, and a line ends a record unless a quoted field holds the line break
// (text/csv_fields' record rule; the record counts by its first line). The
// fields follow the CSV rules of text/csv_fields.
class TextRows final : public RowSource {
public:
    explicit TextRows(std::string_view text);

    std::size_t size() const override { return records_.size(); }
    int line(std::size_t i) const override { return static_cast<int>(records_[i].line); }
    std::size_t headerCandidates() const override;
    std::vector<std::string> candidateFields(std::size_t i) const override;
    void useSeparatorOf(std::size_t i) override;
    void guessSeparator() override;
    std::vector<std::string> headerFields(std::size_t i) const override;
    std::vector<SampleRow> sample(std::size_t from, std::size_t count) const override;
    void forEachRow(std::size_t from, std::size_t width,
                    const std::function<void(int, const RowFields&)>& fn) const override;
    bool splitFromText() const override { return true; }
    char separator() const override { return separator_; }

private:
    std::vector<CsvRecord> records_;
    char separator_ = ',';
};

// The rows of a worksheet or an HTML table.
class TableRows final : public RowSource {
public:
    explicit TableRows(const CellTable& table) : table_(table) {}

    std::size_t size() const override { return table_.size(); }
    int line(std::size_t i) const override { return table_[i].line; }
    std::size_t headerCandidates() const override;
    std::vector<std::string> candidateFields(std::size_t i) const override;
    void useSeparatorOf(std::size_t) override {}
    void guessSeparator() override {}
    std::vector<std::string> headerFields(std::size_t i) const override;
    std::vector<SampleRow> sample(std::size_t from, std::size_t count) const override;
    void forEachRow(std::size_t from, std::size_t width,
                    const std::function<void(int, const RowFields&)>& fn) const override;
    bool splitFromText() const override { return false; }
    char separator() const override { return 0; }

private:
    const CellTable& table_;
};

}  // namespace saldovyn
