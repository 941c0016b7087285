#pragma once

#include <QValidator>

namespace saldovyn {

// The amount fields' check while typing: text that reads as a number the way
// parseSwedishNumber reads it is Acceptable ("12,5", "12 500", "−1 234,50 kr");
// text made only of characters such a number can hold is Intermediate, so
// that it can be typed; anything else cannot be typed. What is saved is
// decided by the reader, not here.
class NumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

}  // namespace saldovyn
