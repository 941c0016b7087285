#include "finance/balance_import.h"

#include <algorithm>
#include <cmath>

#include "fuzz_target.h"
#include "text/date_text.h"

using namespace saldovyn;

// Exactly one of table and error (none for blank text); every row has a date
// and finite amounts under names from the header.
SALDOVYN_FUZZ_TARGET(balance_import) {
    const ImportParseResult result = parseImportText(input);
    FUZZ_CHECK(!(result.table && !result.error.empty()));
    if (!result.table) return;
    const ImportTable& table = *result.table;
    FUZZ_CHECK(table.format == "TSV" || table.format == "CSV");
    for (const ImportRow& row : table.rows) {
        FUZZ_CHECK(isIsoCalendarDate(row.date));
        for (const auto& [name, amount] : row.balances) {
            FUZZ_CHECK(std::isfinite(amount));
            FUZZ_CHECK(std::find(table.accountNames.begin(), table.accountNames.end(), name) !=
                       table.accountNames.end());
        }
    }
}
