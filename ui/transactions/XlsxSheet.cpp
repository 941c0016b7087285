/*
 * Turns the bytes of an .xlsx workbook into a table of cell texts from its first worksheet.
 * readFirstWorksheet unpacks the parts through ZipReader: the workbook names the sheet and the
 * date system, and the relationships give the sheet's path. Shared strings and styles are parsed
 * before the sheet, because its cells refer to both by index. readSheet then places cells by their
 * references, while cellText decides from type and style whether a cell becomes text, a date or a
 * plain number.
 */
#include "transactions/XlsxSheet.h"

#include <zip.h>

#include <QByteArray>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace saldovyn {

namespace {

constexpr const char* kNotReadable = "Filen är varken text eller en läsbar Excel-arbetsbok (.xlsx)";
constexpr const char* kNoSheet = "Arbetsboken innehåller inget kalkylblad";
// An archive member larger than this when unpacked is refused, so a small
// crafted file cannot make the reader take all memory.
constexpr qsizetype kMaxMemberBytes = qsizetype{512} << 20;
// The last column a worksheet can have (XFD).
constexpr int kMaxColumns = 16384;

class ZipReader {
public:
    // The archive reads straight from `bytes` without copying them, so the caller's buffer must
    // outlive this object.
    explicit ZipReader(std::string_view bytes) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source) {
            archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
            // An opened archive owns its source; only when opening fails is the source still ours
            // to free.
            if (!archive_) zip_source_free(source);
        }
        zip_error_fini(&error);
    }
    ~ZipReader() {
        // Nothing was changed, so the archive is closed without writing.
        if (archive_) zip_discard(archive_);
    }
    // A copy would discard the same archive a second time.
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool ok() const { return archive_ != nullptr; }
    // A member's unpacked bytes; none when it is absent. `failed` is set when
    // it is there but cannot be unpacked.
    std::optional<QByteArray> read(const QString& name, bool& failed) const {
        // `failed` is only ever set, not cleared, so one flag can collect the outcome of several
        // reads.
        const zip_int64_t index = zip_name_locate(archive_, name.toUtf8().constData(), 0);
        if (index < 0) return std::nullopt;
        zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
        if (!file) {
            failed = true;
            return std::nullopt;
        }
        QByteArray out;
        char buffer[64 * 1024];
        zip_int64_t n = 0;
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<qsizetype>(n));
            if (out.size() > kMaxMemberBytes) {
                // Reuses the error value of zip_fread, so that an oversized member closes the file
                // and reports `failed` on the same path as a damaged one. Exactly 512 MiB still
                // passes.
                n = -1;
                break;
            }
        }
        zip_fclose(file);
        if (n < 0) {
            failed = true;
            return std::nullopt;
        }
        return out;
    }

private:
    zip_t* archive_ = nullptr;
};

// Texts of the <t> elements inside the current element (a shared string or
// an inline string), leaving out phonetic runs.
QString stringItemText(QXmlStreamReader& xml) {
    // Rich text splits one string over several runs, so the <t> parts are joined: "Kaf" and "fe"
    // give "Kaffe". The reader is left on the closing si or is, where the caller's loop goes on.
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh") {
                ++phonetic;
            } else if (xml.name() == u"t" && phonetic == 0) {
                text += xml.readElementText();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh") {
                --phonetic;
            } else if (xml.name() == u"si" || xml.name() == u"is") {
                break;
            }
        }
    }
    return text;
}

// Each <si> adds one entry, even an empty one, because cells refer to the strings by position.
std::vector<std::string> readSharedStrings(const QByteArray& bytes) {
    std::vector<std::string> strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
            strings.push_back(stringItemText(xml).toStdString());
        }
    }
    return strings;
}

// Only the first section of the code, up to a semicolon, is examined. "yyyy-mm-dd" is a date at
// its first letter; "[Red]0.00" is not, since its d stands within brackets.
bool isDateFormatCode(QStringView code) {
    // Quoted text, [colour]/[locale] parts and escaped characters hold no
    // date letters; m alone could be minutes, so y or d decides.
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != u'"';
        } else if (bracket) {
            bracket = c != u']';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'[') {
            bracket = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // The character after a backslash, underscore or asterisk is a literal, a width or a
            // fill, so it is stepped over.
            ++i;
        } else if (c == u';') {
            return false;
        } else {
            const QChar l = c.toLower();
            if (l == u'y' || l == u'd') return true;
        }
    }
    return false;
}

// Built-in formats are known by id alone and normally have no numFmt element to examine, hence the
// fixed list.
bool isBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// For each cell style (the s attribute of a cell): whether it shows a date.
std::vector<bool> readDateStyles(const QByteArray& bytes) {
    std::vector<std::pair<int, bool>> customFormats;
    std::vector<bool> dateStyles;
    QXmlStreamReader xml(bytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto attrs = xml.attributes();
            if (xml.name() == u"numFmt") {
                customFormats.emplace_back(
                    attrs.value(QLatin1StringView("numFmtId")).toInt(),
                    isDateFormatCode(attrs.value(QLatin1StringView("formatCode"))));
            } else if (xml.name() == u"cellXfs") {
                // Other parts of the stylesheet hold xf elements too. Counting them would shift
                // the positions that a cell's s attribute refers to.
                inCellXfs = true;
            } else if (xml.name() == u"xf" && inCellXfs) {
                const int id = attrs.value(QLatin1StringView("numFmtId")).toInt();
                bool date = isBuiltInDateFormat(id);
                for (const auto& [customId, customDate] : customFormats) {
                    // A format defined in the file overrides the built-in meaning of its id. This
                    // single pass relies on the numFmt elements standing before cellXfs, as the
                    // schema orders them.
                    if (customId == id) date = customDate;
                }
                dateStyles.push_back(date);
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return dateStyles;
}

struct WorkbookInfo {
    QString sheetRelation;  // the relationship id of the first sheet
    bool date1904 = false;
    bool hasSheet = false;
};

WorkbookInfo readWorkbook(const QByteArray& bytes) {
    WorkbookInfo info;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto attrs = xml.attributes();
        if (xml.name() == u"workbookPr") {
            const auto v = attrs.value(QLatin1StringView("date1904"));
            info.date1904 = v == u"1" || v == u"true";
        } else if (xml.name() == u"sheet") {
            info.hasSheet = true;
            for (const auto& a : attrs) {
                // The relationship id is recognised by having a namespace, since the prefix is the
                // file's choice; the sheet's own attributes, such as its name, have none.
                if (a.name() == u"id" && !a.namespaceUri().isEmpty()) {
                    info.sheetRelation = a.value().toString();
                }
            }
            // The first sheet in document order is enough. workbookPr comes earlier in the schema,
            // so the date system has been read by now.
            break;
        }
    }
    return info;
}

// The archive path of the relationship's target, resolved against xl/.
QString relationTarget(const QByteArray& rels, const QString& id) {
    QXmlStreamReader xml(rels);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship" &&
            xml.attributes().value(QLatin1StringView("Id")) == id) {
            const QString target = xml.attributes().value(QLatin1StringView("Target")).toString();
            // "/xl/worksheets/a.xml" loses its slash, while "worksheets/a.xml" becomes
            // "xl/worksheets/a.xml"; archive names have no leading slash.
            return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    return {};
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 thus belongs to year
    // 1969: era 4, year of era 369, day of year 306, day of era 135080, and 4 * 146097 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    // Integer division truncates towards zero, so negative years are shifted first to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Undoes daysFromCivil: 0 gives era 4, day of era 135080, year 369 and day 306, so mp is 10. That
// is January, which moves the year on from 1969 to 1970.
std::string civilText(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return buf;
}

// A date cell's serial number as YYYY-MM-DD; none outside the years a
// spreadsheet can show.
std::optional<std::string> serialDate(double serial, bool date1904) {
    // Written as a negated range so that NaN is refused too. In the 1900 system the last serial
    // let through, 2958465, is 9999-12-31.
    if (!(serial >= 0 && serial < 2958466)) return std::nullopt;
    // The fraction is the time of day and is dropped.
    const auto days = static_cast<int64_t>(std::floor(serial));
    // Day 0 is a real date here, 1904-01-01, whereas the 1900 system starts at 1.
    if (date1904) return civilText(daysFromCivil(1904, 1, 1) + days);
    if (days < 1) return std::nullopt;
    // The 1900 system counts a 29 February 1900 that never was.
    if (days == 60) return "1900-02-29";
    // Serials after the false leap day are one too high: 59 is 1900-02-28, 61 is 1900-03-01 and
    // 45292 is 2024-01-01.
    return civilText(daysFromCivil(1899, 12, 31) + days - (days > 60 ? 1 : 0));
}

// A number cell in plain decimal notation, rounded to the 15 digits a
// spreadsheet shows, so the amount reader sees what the user sees.
std::string numberText(const std::string& raw, bool isDate, bool date1904) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    // Text that is not wholly one finite number is handed back untouched.
    if (ec != std::errc() || ptr != raw.data() + raw.size() || !std::isfinite(value)) return raw;
    if (isDate) {
        // A serial without a date falls through and is written as a number.
        if (auto date = serialDate(value, date1904)) return *date;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string text = buf;
    if (text.find('e') == text.npos) return text;
    // Very large and very small values come out with an exponent. Reading the rounded text back,
    // not using `value`, keeps the 15-digit rounding: "1e+15" becomes "1000000000000000".
    const double rounded = std::strtod(buf, nullptr);
    char fixed[512];
    const auto res = std::to_chars(fixed, fixed + sizeof fixed, rounded, std::chars_format::fixed);
    return res.ec == std::errc() ? std::string(fixed, res.ptr) : raw;
}

// Column (from 0) of a cell reference like "AB12"; -1 without letters.
int columnOfReference(QStringView ref) {
    // Letters count from 1 in base 26: in "AB", A gives 1 and B gives 1 * 26 + 2 = 28, so the
    // column from 0 is 27.
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        // Checked at each letter, so a long run of letters cannot overflow the int.
        if (col > kMaxColumns) return -1;
    }
    return i == 0 ? -1 : col - 1;
}

// "AB12" gives 12. 0 means no usable row number, and the caller then keeps the line it has.
int rowOfReference(QStringView ref) {
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) ++i;
    bool ok = false;
    const int row = ref.mid(i).toInt(&ok);
    return ok ? row : 0;
}

// Holds references only, so the two vectors must outlive it; readFirstWorksheet keeps them as
// locals during the call.
struct SheetContext {
    const std::vector<std::string>& sharedStrings;
    const std::vector<bool>& dateStyles;
    bool date1904;
};

// Reads one <c> element, from its start to its end.
std::string cellText(QXmlStreamReader& xml, const SheetContext& ctx) {
    // Taken before the loop, which moves the reader on to other elements.
    const auto attrs = xml.attributes();
    const QString type = attrs.value(QLatin1StringView("t")).toString();
    bool styleOk = false;
    const int style = attrs.value(QLatin1StringView("s")).toInt(&styleOk);
    std::string value;
    bool inlineText = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"v") {
                value = xml.readElementText().toStdString();
            } else if (xml.name() == u"is") {
                value = stringItemText(xml).toStdString();
                inlineText = true;
            } else {
                // Other children, such as the formula in <f>, are skipped whole, so that only the
                // stored result counts.
                xml.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"c") {
            break;
        }
    }
    // These types already carry their final text; a boolean stays "1" or "0", and an error keeps
    // its code.
    if (inlineText || type == u"str" || type == u"inlineStr" || type == u"e" || type == u"b") {
        return value;
    }
    if (type == u"s") {
        size_t index = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
        // An index that is missing or past the end of the table gives an empty cell.
        return ec == std::errc() && index < ctx.sharedStrings.size() ? ctx.sharedStrings[index]
                                                                     : std::string();
    }
    if (type == u"d") return value.substr(0, 10);  // an ISO 8601 date and time
    if (value.empty()) return value;
    // A style index outside the table counts as not being a date.
    const bool isDate = styleOk && style >= 0 &&
                        static_cast<size_t>(style) < ctx.dateStyles.size() &&
                        ctx.dateStyles[static_cast<size_t>(style)];
    return numberText(value, isDate, ctx.date1904);
}

Result<CellTable> readSheet(const QByteArray& bytes, const SheetContext& ctx) {
    CellTable table;
    QXmlStreamReader xml(bytes);
    CellRow* row = nullptr;
    int nextRow = 1;
    int nextColumn = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"row") {
                bool ok = false;
                const int r = xml.attributes().value(QLatin1StringView("r")).toInt(&ok);
                // Adding a row may move the earlier ones in memory, so `row` is set anew here and
                // points only at the latest.
                row = &table.emplace_back();
                // A row without a number follows the one before: after row 5 it becomes 6.
                row->line = ok && r > 0 ? r : nextRow;
                nextRow = row->line + 1;
                nextColumn = 0;
            } else if (xml.name() == u"c" && row) {
                const auto ref = xml.attributes().value(QLatin1StringView("r"));
                int col = ref.isEmpty() ? nextColumn : columnOfReference(ref);
                if (!ref.isEmpty() && col >= 0 && rowOfReference(ref) > 0) {
                    row->line = rowOfReference(ref);
                }
                // Read before the column is checked, so the reader has passed the whole cell even
                // when its text is dropped.
                std::string text = cellText(xml, ctx);
                if (col < 0 || col >= kMaxColumns) continue;
                nextColumn = col + 1;
                // Absent cells become empty ones: a row with only A1 and D1 gets four cells.
                if (static_cast<size_t>(col) >= row->cells.size()) row->cells.resize(col + 1);
                row->cells[static_cast<size_t>(col)] = std::move(text);
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"row") {
            row = nullptr;
        }
    }
    // Broken or cut-off XML refuses the whole sheet, even if some rows were read.
    if (xml.hasError()) return fail(kNotReadable);
    return table;
}

}  // namespace

// Compares only the signature of a ZIP file entry; whether the archive opens and holds a workbook
// is for readFirstWorksheet to find out.
bool looksLikeZip(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

Result<CellTable> readFirstWorksheet(std::string_view bytes) {
    const ZipReader zip(bytes);
    if (!zip.ok()) return fail(kNotReadable);
    bool failed = false;
    const auto workbookXml = zip.read(QStringLiteral("xl/workbook.xml"), failed);
    if (!workbookXml) return fail(kNotReadable);
    const WorkbookInfo workbook = readWorkbook(*workbookXml);
    if (!workbook.hasSheet) return fail(kNoSheet);

    QString sheetPath;
    if (const auto rels = zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), failed)) {
        sheetPath = relationTarget(*rels, workbook.sheetRelation);
    }
    // Without a usable relationship the customary path of the first sheet is tried.
    if (sheetPath.isEmpty()) sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    const auto sheetXml = zip.read(sheetPath, failed);
    if (!sheetXml) return fail(failed ? kNotReadable : kNoSheet);

    const auto sharedXml = zip.read(QStringLiteral("xl/sharedStrings.xml"), failed);
    const auto stylesXml = zip.read(QStringLiteral("xl/styles.xml"), failed);
    // Strings and styles may be absent, which leaves `failed` unset. The flag also still covers
    // the relationships, so a part that is there but cannot be unpacked is an error rather than a
    // silent loss of data.
    if (failed) return fail(kNotReadable);
    const std::vector<std::string> shared =
        sharedXml ? readSharedStrings(*sharedXml) : std::vector<std::string>{};
    const std::vector<bool> dateStyles =
        stylesXml ? readDateStyles(*stylesXml) : std::vector<bool>{};
    return readSheet(*sheetXml, SheetContext{shared, dateStyles, workbook.date1904});
}

}  // namespace saldovyn
