#include <nlohmann/json.hpp>

#include "fuzz_target.h"
#include "transactions/transaction_data.h"

using namespace saldovyn;

// Only JSON reads as a document. A document that reads is written to a text
// that reads to the same document.
SALDOVYN_FUZZ_TARGET(transaction_document) {
    auto doc = parseTransactionDocument(input);
    if (!doc.ok()) {
        FUZZ_CHECK(doc.error().starts_with("Failed to parse transaction data: "));
        return;
    }
    FUZZ_CHECK(nlohmann::json::accept(input));
    auto text = serialiseTransactionDocument(doc->transactions, doc->categories);
    // Refusing to write what JSON cannot hold is fine; writing it wrongly is not.
    if (!text.ok()) return;
    auto again = parseTransactionDocument(*text);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again->transactions == doc->transactions);
    FUZZ_CHECK(again->categories == doc->categories);
}
