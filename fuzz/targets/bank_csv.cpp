#include <cmath>

#include "fuzz_target.h"
#include "statements/bank_statement.h"
#include "statements/statement_balances.h"
#include "statements/statement_file.h"

using namespace saldovyn;

namespace {

// Every row read has a date in the stored form and a finite amount, newest first.
void checkRows(const std::vector<ParsedRow>& rows) {
    for (const ParsedRow& row : rows) {
        FUZZ_CHECK(parseCsvDate(row.date) == row.date);
        FUZZ_CHECK(std::isfinite(row.amount));
    }
    for (std::size_t i = 1; i < rows.size(); ++i) FUZZ_CHECK(rows[i - 1].date >= rows[i].date);
}

// The balances lie within the booked period, one per day, oldest first.
void checkBalances(const StatementReading& reading) {
    const StatementBalances balances = statementBalances(reading);
    for (std::size_t i = 0; i < balances.days.size(); ++i) {
        FUZZ_CHECK(balances.days[i].date >= balances.firstDay);
        FUZZ_CHECK(balances.days[i].date <= balances.lastDay);
        if (i > 0) FUZZ_CHECK(balances.days[i - 1].date < balances.days[i].date);
    }
    FUZZ_CHECK(balances.source != BalanceSource::None || balances.days.empty());
}

}  // namespace

// The plain rules and the bank rules (header search, columns guessed from the
// content, rows not booked left out) on any text, and a file's bytes as a
// workbook, an HTML table or text; the helpers agree with themselves on their
// own output.
SALDOVYN_FUZZ_TARGET(bank_csv) {
    checkRows(parseBankCsv(input).transactions);
    const StatementReading reading = readStatementText(input);
    checkRows(reading.result.transactions);
    checkBalances(reading);
    if (reading.columns) {
        const auto width = static_cast<int>(reading.header.size());
        FUZZ_CHECK(reading.columns->date < width && reading.columns->amount < width &&
                   reading.columns->description < width);
    }
    if (auto content = openStatement(input)) {
        checkRows(readStatement(*content).result.transactions);
        // An account block is read from any rows without a fault.
        static_cast<void>(accountOverview(*content));
    }

    const std::string_view line = input.substr(0, input.find('\n'));
    for (const char separator : {';', ','}) FUZZ_CHECK(!splitCsvLine(line, separator).empty());
    if (auto date = parseCsvDate(input)) {
        FUZZ_CHECK(date->size() == 10);
        FUZZ_CHECK(parseCsvDate(*date) == date);
    }
    if (auto amount = parseCsvAmount(input)) FUZZ_CHECK(std::isfinite(*amount));
}
