/*
 * The number parser decides first; only when it refuses does a character check separate unfinished
 * text from text the field must reject.
 */
#include "widgets/NumberValidator.h"

#include "text/swedish_number.h"

namespace saldovyn {

namespace {

bool canBeInNumber(QChar c) {
    static const QString kOthers = QStringLiteral(" \u00A0\u202F.,+-\u2212\u2013()eEkKrRsS:");
    return (c >= u'0' && c <= u'9') || kOthers.contains(c);
}

}  // namespace

QValidator::State NumberValidator::validate(QString& input, int&) const {
    if (parseSwedishNumber(input.toStdString())) return Acceptable;
    for (const QChar c : input)
        if (!canBeInNumber(c)) return Invalid;
    // Empty input that the parser refuses also ends here, so a field can be cleared.
    return Intermediate;
}

}  // namespace saldovyn
