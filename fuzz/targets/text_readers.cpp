#include <cmath>

#include "fuzz_target.h"
#include "text/date_text.h"
#include "text/swedish_number.h"

using namespace saldovyn;

// A number reads finite or not at all, and reads the same in a column that
// learnt from it; whatever a column says, a cell that reads is finite. A bank
// date reads as a typed date would.
SALDOVYN_FUZZ_TARGET(text_readers) {
    const auto alone = parseSwedishNumber(input);
    FUZZ_CHECK(!alone || std::isfinite(*alone));
    NumberMarks learnt;
    learnMarks(learnt, input);
    FUZZ_CHECK(parseSwedishNumber(input, learnt) == alone);
    for (const MarkRole point : {MarkRole::Unknown, MarkRole::Decimal, MarkRole::Thousands})
        for (const MarkRole comma : {MarkRole::Unknown, MarkRole::Decimal, MarkRole::Thousands}) {
            const auto read = parseSwedishNumber(input, NumberMarks{point, comma});
            FUZZ_CHECK(!read || std::isfinite(*read));
            FUZZ_CHECK(read.has_value() == alone.has_value());
        }
    if (const auto date = parseBankDate(input)) FUZZ_CHECK(isIsoCalendarDate(*date));
}
