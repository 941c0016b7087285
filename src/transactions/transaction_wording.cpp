/*
 * Assembles the Swedish sentences of the transaction views by plain concatenation, leaving the
 * wording of amounts to formatMoney and of months to formatMonth.
 */
#include "transactions/transaction_wording.h"

#include "text/money.h"
#include "transactions/months.h"

namespace saldovyn {

std::string deleteTransactionQuestion(const Transaction& t) {
    return "Vill du ta bort \"" + t.description + "\" (" + formatMoney(t.amount) + ")?";
}

std::string deleteCategoryQuestion(const Category& c, size_t uses) {
    return "Kategorin \"" + c.name + "\" används av " + std::to_string(uses) +
           " transaktioner. Vill du ta bort den ändå?";
}

// The month lands mid-sentence, so it takes formatMonth's lower-case form rather than the
// capitalised title.
std::string noTransactionsText(std::string_view month) {
    return "Inga transaktioner för " + formatMonth(month) + ".";
}

std::string noCategorisedDataText(std::string_view month) {
    return "Ingen kategoriserad data för " + formatMonth(month) + ".";
}

}  // namespace saldovyn
