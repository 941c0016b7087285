#include <nlohmann/json.hpp>

#include "finance/finance_data.h"
#include "fuzz_target.h"

using namespace saldovyn;

// Only JSON reads as a document. A document that reads is written to a text
// that reads to the same document, and writing that again gives the same text.
SALDOVYN_FUZZ_TARGET(finance_document) {
    auto doc = financeDataFromText(input);
    if (!doc.ok()) {
        FUZZ_CHECK(!doc.error().empty());
        return;
    }
    FUZZ_CHECK(nlohmann::json::accept(input));
    const std::string text = financeDataToText(*doc);
    auto again = financeDataFromText(text);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(*again == *doc);
    FUZZ_CHECK(financeDataToText(*again) == text);
    auto bare = financeDataFromText(financeDataBareText(*doc));
    FUZZ_CHECK(bare.ok() && *bare == *doc);
}
