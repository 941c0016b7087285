/*
 * Recognises workbooks and HTML tables by how their content begins, and hands the reading of them
 * to functions in a module loaded at run time. Both readers first ask workbookReaders() for the
 * module's function table and fail with kWorkbookReadersMissing when it is null; otherwise the
 * module's own result is returned unchanged.
 */
#include "statements/workbook_readers.h"

#include "base/run_time_module.h"
#include "logging/logging.h"
#include "text/unicode_text.h"

namespace saldovyn {

namespace {

// Null, with the reason logged, when the module is missing or not of this build.
const WorkbookReaders* workbookReaders() {
    // Static, so both readers share one module object.
    static RunTimeModule<WorkbookReaders> module(kWorkbookReadersFile, kWorkbookReadersEntry,
                                                 kWorkbookReadersVersion);
    auto readers = module.table();
    if (readers.ok()) return *readers;
    log::error("Failed to load the workbook readers: " + readers.error());
    return nullptr;
}

}  // namespace

bool looksLikeZip(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

bool looksLikeHtmlTable(std::string_view text) {
    // Only the first 64 KiB are searched, which bounds the lower-cased copy made below.
    const std::string_view start = text::trim(text.substr(0, 64 * 1024));
    if (!start.starts_with('<')) return false;
    const std::string head = text::toLower(start);
    return head.find("<table") != std::string::npos;
}

Result<CellTable> readFirstWorksheet(std::string_view bytes) {
    const WorkbookReaders* readers = workbookReaders();
    if (!readers) return fail(kWorkbookReadersMissing);
    return readers->firstWorksheet(bytes);
}

Result<CellTable> readHtmlTable(std::string_view text) {
    const WorkbookReaders* readers = workbookReaders();
    if (!readers) return fail(kWorkbookReadersMissing);
    return readers->htmlTable(text);
}

}  // namespace saldovyn
