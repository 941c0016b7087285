/*
 * Turns the raw bytes of a bank export into a parsed reading, and words parts of that reading for
 * the user. The bytes are first opened as a zip workbook, an HTML table or plain text; the
 * `workbook` flag set there later picks the table or the text reader. Two helpers then work from
 * the finished reading alone, one naming its columns and one listing what was understood. Failures
 * to open travel back as a `Result`, while problems with rows or columns end up inside the
 * reading.
 */
#include "statements/statement_file.h"

#include <unicode/ucnv.h>

#include <cstdint>

#include "base/utf8.h"
#include "statements/workbook_readers.h"

namespace saldovyn {

namespace {

// Converts in two passes: the first only measures, the second fills a string of exactly that
// length.
Result<std::string> convertToUtf8(std::string_view bytes, const char* charset) {
    if (bytes.empty()) return std::string();
    const auto size = static_cast<int32_t>(bytes.size());
    UErrorCode err = U_ZERO_ERROR;
    const int32_t length = ucnv_convert("UTF-8", charset, nullptr, 0, bytes.data(), size, &err);
    // With no room to write, ICU reports a buffer overflow along with the length needed, so that
    // one error is the expected outcome here.
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return fail(kStatementNotReadable);
    std::string out(static_cast<size_t>(length), '\0');
    // ICU functions return at once when handed a failed code, so the overflow must be cleared
    // before the second call.
    err = U_ZERO_ERROR;
    ucnv_convert("UTF-8", charset, out.data(), length, bytes.data(), size, &err);
    if (U_FAILURE(err)) return fail(kStatementNotReadable);
    return out;
}

// Text has no NUL characters and few other control characters; a binary
// file decoded as Windows-1252 has plenty.
bool looksLikeText(std::string_view s) {
    const std::string_view head = s.substr(0, 64 * 1024);
    size_t controls = 0;
    for (char ch : head) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0) return false;
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F) ++controls;
    }
    // At most one control character per hundred bytes: 250 bytes may hold two (200 <= 250) but not
    // three. Empty text passes.
    return controls * 100 <= head.size();
}

std::string_view withoutUtf8Bom(std::string_view s) {
    return s.starts_with("\xEF\xBB\xBF") ? s.substr(3) : s;
}

}  // namespace

Result<std::string> decodeStatementText(std::string_view bytes) {
    Result<std::string> text = std::string();
    if (bytes.starts_with("\xFF\xFE")) {
        text = convertToUtf8(bytes.substr(2), "UTF-16LE");
    } else if (bytes.starts_with("\xFE\xFF")) {
        text = convertToUtf8(bytes.substr(2), "UTF-16BE");
    } else {
        const std::string_view body = withoutUtf8Bom(bytes);
        text = is_valid_utf8(body) ? Result<std::string>(std::string(body))
                                   : convertToUtf8(body, "windows-1252");
    }
    if (!text) return text;
    // Checked after decoding, since plain letters in UTF-16 carry zero bytes that would fail the
    // NUL test.
    if (!looksLikeText(*text)) return fail(kStatementNotReadable);
    return text;
}

Result<StatementContent> openStatement(std::string_view bytes) {
    StatementContent content;
    if (looksLikeZip(bytes)) {
        auto table = readFirstWorksheet(bytes);
        if (!table) return table.take_error();
        content.workbook = true;
        content.table = std::move(*table);
        return content;
    }
    auto text = decodeStatementText(bytes);
    if (!text) {
        // A damaged download of the HTML kind says so, not that it is no workbook.
        if (looksLikeHtmlTable(bytes)) return fail(kHtmlTableNotReadable);
        return text.take_error();
    }
    if (looksLikeHtmlTable(*text)) {
        // An HTML table named .xls is read as a sheet.
        auto table = readHtmlTable(*text);
        if (!table) return table.take_error();
        content.workbook = true;
        content.table = std::move(*table);
        return content;
    }
    content.text = std::move(*text);
    return content;
}

StatementReading readStatement(const StatementContent& content, const StatementOptions& options) {
    return content.workbook ? readStatementTable(content.table, options)
                            : readStatementText(content.text, options);
}

std::vector<std::string> columnChoiceNames(const StatementReading& reading) {
    std::vector<std::string> names;
    // Unnamed columns keep their place, so a name's position is also its column index.
    for (size_t i = 0; i < reading.header.size(); ++i) {
        names.push_back(reading.header[i].empty() ? "Kolumn " + std::to_string(i + 1)
                                                  : reading.header[i]);
    }
    return names;
}

std::vector<std::string> understoodLines(const StatementReading& reading) {
    std::vector<std::string> lines;
    if (!reading.bank.empty()) lines.push_back("Bank: " + reading.bank);
    // A headerless reading still has one empty name per column; a file too short to read has no
    // names and gets no line here.
    if (reading.headerLine == 0 && !reading.header.empty()) {
        lines.push_back(reading.columnsGuessed
                            ? "Ingen rubrikrad: kolumnerna gissades utifrån innehållet. "
                              "Kontrollera dem nedan."
                            : "Ingen rubrikrad");
    } else if (reading.columnsGuessed) {
        // Here a header row was found, but its columns were still guessed.
        lines.push_back("Kolumnerna gissades utifrån innehållet. Kontrollera dem nedan.");
    }
    if (auto skipped = skippedLinesText(reading)) lines.push_back(*skipped);
    if (reading.slashedDates) lines.push_back("Datum skrivna ÅÅÅÅ/MM/DD");
    if (!reading.feeColumn.empty()) {
        lines.push_back("Avgifterna i kolumnen \"" + reading.feeColumn + "\" dras från beloppen");
    }
    return lines;
}

}  // namespace saldovyn
