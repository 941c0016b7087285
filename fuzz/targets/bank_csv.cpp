#include <cmath>

#include "fuzz_target.h"
#include "statements/bank_statement.h"

using namespace saldovyn;

// Every row read has a date in the stored form and a finite amount; the
// helpers agree with themselves on their own output.
SALDOVYN_FUZZ_TARGET(bank_csv) {
    const BankCsvResult result = parseBankCsv(input);
    for (const ParsedRow& row : result.transactions) {
        FUZZ_CHECK(parseCsvDate(row.date) == row.date);
        FUZZ_CHECK(std::isfinite(row.amount));
    }
    for (std::size_t i = 1; i < result.transactions.size(); ++i)
        FUZZ_CHECK(result.transactions[i - 1].date >= result.transactions[i].date);

    const std::string_view line = input.substr(0, input.find('\n'));
    for (const char separator : {';', ','}) FUZZ_CHECK(!splitCsvLine(line, separator).empty());
    if (auto date = parseCsvDate(input)) {
        FUZZ_CHECK(date->size() == 10);
        FUZZ_CHECK(parseCsvDate(*date) == date);
    }
    if (auto amount = parseCsvAmount(input)) FUZZ_CHECK(std::isfinite(*amount));
}
