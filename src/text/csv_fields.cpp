/*
 * Splits delimited text into lines, joins lines into records and cuts a record into fields; it can
 * also quote one field for writing. Text passes through textLines to csvRecords, which keeps
 * adding lines while a quote is open. Lines, records and fields that need no rewriting are views,
 * so the source text must outlive them.
 */
#include "text/csv_fields.h"

#include <algorithm>

namespace saldovyn {

namespace {

// Drops the quotes that open or close a stretch and keeps one of a doubled pair inside it: "a""b"
// gives a"b, but a""b without outer quotes gives ab.
std::string unquote(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    bool inside = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '"') {
            out.push_back(field[i]);
        } else if (inside && i + 1 < field.size() && field[i + 1] == '"') {
            out.push_back('"');
            ++i;
        } else {
            inside = !inside;
        }
    }
    return out;
}

}  // namespace

void splitCsvRecord(std::string_view record, char separator, std::vector<std::string_view>& fields,
                    std::deque<std::string>& unquoted) {
    std::size_t start = 0;
    bool inside = false;
    std::size_t quotes = 0;
    for (std::size_t i = 0;; ++i) {
        // The end is tested before record[i] is read, and it closes the last field even when a
        // quote is still open.
        if (i == record.size() || (record[i] == separator && !inside)) {
            const std::string_view field = record.substr(start, i - start);
            if (quotes == 0) {
                fields.push_back(field);
            } else if (quotes == 2 && field.front() == '"' && field.back() == '"') {
                // Quoted whole, with no quote inside: the text between them.
                fields.push_back(field.substr(1, field.size() - 2));
            } else {
                // A deque keeps its elements in place as it grows at the end, so views stored
                // earlier stay valid; strings moved by a growing vector could leave them dangling.
                fields.emplace_back(unquoted.emplace_back(unquote(field)));
            }
            if (i == record.size()) return;
            start = i + 1;
            quotes = 0;
        } else if (record[i] == '"') {
            // A doubled quote inside quotes flips twice and stays inside.
            inside = !inside;
            ++quotes;
        }
    }
}

bool endsInsideQuotes(std::string_view record) {
    return std::count(record.begin(), record.end(), '"') % 2 == 1;
}

std::vector<CsvRecord> csvRecords(const std::vector<std::string_view>& lines) {
    std::vector<CsvRecord> records;
    records.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t first = i;
        // Quotes are counted line by line: an odd count flips whether the
        // record is still open.
        bool open = endsInsideQuotes(lines[i]);
        while (open && i + 1 < lines.size()) open ^= endsInsideQuotes(lines[++i]);
        if (i == first) {
            records.push_back({lines[i], first + 1});
            continue;
        }
        // The span from the first line's start to the last line's end is only valid because both
        // point into the same text.
        const char* begin = lines[first].data();
        const char* end = lines[i].data() + lines[i].size();
        records.push_back(
            {std::string_view(begin, static_cast<std::size_t>(end - begin)), first + 1});
    }
    return records;
}

std::vector<std::string_view> textLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t pos = 0;
    while (true) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        lines.push_back(text.substr(pos, end - pos));
        if (end == text.size()) break;
        // In "a\r\nb" the first line ends at 1 and the next starts at 3. After a final line break
        // pos equals the size, which adds an empty last line.
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::vector<CsvRecord> csvRecords(std::string_view text) { return csvRecords(textLines(text)); }

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

}  // namespace saldovyn
