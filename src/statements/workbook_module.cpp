// The entry of the workbook module (libsaldovyn_workbooks.so): its one
// visible symbol, which statements/workbook_readers.cpp looks up.
#include "statements/html_table.h"
#include "statements/workbook_readers.h"
#include "statements/xlsx_sheet.h"

extern "C" __attribute__((visibility("default"))) const void* saldovyn_workbook_readers() {
    static constexpr saldovyn::WorkbookReaders readers{
        saldovyn::kWorkbookReadersVersion,
        &saldovyn::workbooks::readFirstWorksheet,
        &saldovyn::workbooks::readHtmlTable,
    };
    return &readers;
}
