/*
 * Checks the dialog's raw input and turns it into a Transaction with a fresh id, returning at the
 * first check that fails.
 */
#include "transactions/manual_transaction.h"

#include <cmath>
#include <string_view>

#include "crypto/uuid.h"
#include "text/date_text.h"
#include "text/swedish_number.h"
#include "text/unicode_text.h"

namespace saldovyn {

Result<Transaction> makeManualTransaction(const ManualTransactionInput& input) {
    const std::string_view description = text::trim(input.description);
    const std::string_view amountText = text::trim(input.amount);
    if (description.empty() || amountText.empty() || input.accountId.empty()) {
        return fail("Fyll i alla obligatoriska fält");
    }
    // The sign comes from "Utgift" / "Inkomst", not from the text.
    const auto value = parseSwedishNumber(amountText);
    if (!value) return fail("Ogiltigt belopp");
    if (!isIsoCalendarDate(input.date)) return fail("Ogiltigt datumformat. Använd yyyy-mm-dd");
    Transaction t;
    t.id = new_uuid();
    t.date = input.date;
    t.description = std::string(description);
    // fabs drops the parsed sign before the input's own is applied: a parsed -50 becomes 50 as
    // income and stays -50 as an expense.
    t.amount = input.income ? std::fabs(*value) : -std::fabs(*value);
    t.accountId = input.accountId;
    // An empty id is stored as no category, because other code only tests whether categoryId is
    // set.
    if (input.categoryId && !input.categoryId->empty()) t.categoryId = input.categoryId;
    return t;
}

}  // namespace saldovyn
