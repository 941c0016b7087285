#include "text/swedish_number.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "text/unicode_text.h"

namespace saldovyn {

namespace {

constexpr std::size_t kNpos = std::string_view::npos;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kMinusSign = "\u2212";
constexpr std::string_view kEnDash = "\u2013";

// Byte length of the space that groups thousands at s[i]: a space, a no-break
// space or a narrow no-break space; 0 when there is none.
std::size_t groupSpaceAt(std::string_view s, std::size_t i) {
    if (s[i] == ' ') return 1;
    const std::string_view rest = s.substr(i);
    if (rest.starts_with("\u00A0")) return 2;
    if (rest.starts_with("\u202F")) return 3;
    return 0;
}

bool endsWithLetters(std::string_view s, std::string_view lowerSuffix) {
    if (s.size() < lowerSuffix.size()) return false;
    const std::string_view tail = s.substr(s.size() - lowerSuffix.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerSuffix[i]) return false;
    }
    return true;
}

// The number of a cell without its signs, parentheses and currency.
struct Bare {
    std::string_view body;
    bool negative = false;
};

// Takes the sign, parentheses and currency off the trimmed cell; each may occur
// once. Fails on a parenthesis without its partner or on two signs.
std::optional<Bare> stripDecorations(std::string_view s) {
    s = text::trim(s);
    if (s.empty()) return std::nullopt;
    if (isDigit(s.front()) && isDigit(s.back())) return Bare{s, false};  // most cells
    Bare bare;
    bool signed_ = false;
    bool open = false;
    for (bool more = true; more && !s.empty();) {
        more = false;
        std::size_t sign = 0;
        if (s.front() == '-' || s.front() == '+') {
            sign = 1;
        } else if (s.starts_with(kMinusSign) || s.starts_with(kEnDash)) {
            sign = 3;
        }
        if (sign > 0 && !signed_) {
            bare.negative = bare.negative || s.front() != '+';
            signed_ = more = true;
            s.remove_prefix(sign);
        } else if (s.front() == '(' && !open) {
            open = more = true;
            s.remove_prefix(1);
        }
        s = text::trim(s);
    }
    bool closed = false;
    bool currency = false;
    for (bool more = true; more && !s.empty();) {
        more = false;
        if (s.back() == ')' && open && !closed) {
            closed = more = true;
            s.remove_suffix(1);
        } else if (!currency && (s.ends_with(":-") || endsWithLetters(s, "kr"))) {
            currency = more = true;
            s.remove_suffix(2);
        } else if (!currency && endsWithLetters(s, "sek")) {
            currency = more = true;
            s.remove_suffix(3);
        } else if (!signed_ && s.back() == '-') {
            bare.negative = signed_ = more = true;
            s.remove_suffix(1);
        } else if (!signed_ && (s.ends_with(kMinusSign) || s.ends_with(kEnDash))) {
            bare.negative = signed_ = more = true;
            s.remove_suffix(3);
        }
        s = text::trim(s);
    }
    if (open != closed || s.empty()) return std::nullopt;
    if (open) bare.negative = true;
    bare.body = s;
    return bare;
}

// How the body of a cell is written: which character groups thousands, which
// one is the decimal mark, and where the exponent starts.
struct Layout {
    char thousands = 0;  // ' ' (any grouping space), '.', ',' or 0 for none
    char decimal = 0;    // '.', ',' or 0 for none
    std::size_t decimalAt = kNpos;
    std::size_t mantissaEnd = 0;  // where "e" starts, or the body's size
    bool ambiguous = false;       // a lone mark before three digits
};

MarkRole roleOf(char mark, const NumberMarks& column) {
    return mark == '.' ? column.point : column.comma;
}

// Works out the layout from the characters of the body alone, the column
// settling a lone mark before three digits. Fails on any other character and
// on marks that cannot be read one way only.
std::optional<Layout> layoutOf(std::string_view body, const NumberMarks& column) {
    std::size_t points = 0, commas = 0, spaces = 0;
    std::size_t lastPoint = kNpos, lastComma = kNpos;
    Layout layout;
    layout.mantissaEnd = body.size();
    for (std::size_t i = 0; i < body.size();) {
        const char c = body[i];
        if (isDigit(c)) {
            ++i;
        } else if (c == '.') {
            ++points;
            lastPoint = i++;
        } else if (c == ',') {
            ++commas;
            lastComma = i++;
        } else if (c == 'e' || c == 'E') {
            layout.mantissaEnd = i;
            break;
        } else if (const std::size_t n = groupSpaceAt(body, i)) {
            ++spaces;
            i += n;
        } else {
            return std::nullopt;
        }
    }
    if (layout.mantissaEnd < body.size() && (commas > 0 || spaces > 0 || points > 1))
        return std::nullopt;

    if (points > 0 && commas > 0) {
        const bool pointLast = lastPoint > lastComma;
        if ((pointLast ? points : commas) != 1 || spaces > 0) return std::nullopt;
        layout.decimal = pointLast ? '.' : ',';
        layout.thousands = pointLast ? ',' : '.';
        layout.decimalAt = pointLast ? lastPoint : lastComma;
    } else if (points + commas > 1) {
        if (spaces > 0) return std::nullopt;
        layout.thousands = points > 0 ? '.' : ',';
    } else if (points + commas == 1) {
        const char mark = points > 0 ? '.' : ',';
        const std::size_t at = points > 0 ? lastPoint : lastComma;
        layout.ambiguous = spaces == 0 && at >= 1 && at <= 3 && body.front() != '0' &&
                           layout.mantissaEnd == body.size() && body.size() - at - 1 == 3;
        if (spaces > 0) layout.thousands = ' ';
        if (layout.ambiguous && roleOf(mark, column) == MarkRole::Thousands) {
            layout.thousands = mark;
        } else {
            layout.decimal = mark;
            layout.decimalAt = at;
        }
    } else if (spaces > 0) {
        layout.thousands = ' ';
    }
    return layout;
}

// True when `part` is digits grouped by `separator` as thousands are: one to
// three digits, then groups of exactly three, one separator between them.
bool isGrouped(std::string_view part, char separator) {
    std::size_t group = 0;
    bool first = true;
    for (std::size_t i = 0; i < part.size();) {
        if (isDigit(part[i])) {
            ++group;
            ++i;
            continue;
        }
        const std::size_t n =
            separator == ' ' ? groupSpaceAt(part, i) : std::size_t{part[i] == separator};
        if (n == 0 || group == 0 || group > 3 || (!first && group != 3)) return false;
        first = false;
        group = 0;
        i += n;
    }
    return first || group == 3;
}

bool allDigits(std::string_view s) {
    for (const char c : s)
        if (!isDigit(c)) return false;
    return true;
}

// The number text for from_chars: digits, a point and digits, an exponent.
class NumberBuffer {
public:
    void append(std::string_view part) {
        if (large_.empty() && size_ + part.size() <= sizeof small_) {
            std::memcpy(small_ + size_, part.data(), part.size());
            size_ += part.size();
            return;
        }
        if (large_.empty()) large_.assign(small_, size_);
        large_.append(part);
        size_ += part.size();
    }
    std::string_view text() const {
        return large_.empty() ? std::string_view(small_, size_) : std::string_view(large_);
    }

private:
    char small_[64];
    std::size_t size_ = 0;
    std::string large_;  // only for numbers longer than any amount
};

// Whether a number that from_chars found out of range is too large rather
// than too small: the power of ten of its first significant digit, plus its
// exponent, is not below zero.
bool isTooLarge(std::string_view number) {
    const std::size_t e = number.find('e');
    const std::string_view mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != kNpos) {
        std::string_view digits = number.substr(e + 1);
        const bool negative = digits.front() == '-';
        if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
        for (const char c : digits)
            if (exponent < 1'000'000) exponent = exponent * 10 + (c - '0');
        if (negative) exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const long long intDigits = static_cast<long long>(point == kNpos ? mantissa.size() : point);
    long long power = intDigits - 1;
    for (const char c : mantissa) {
        if (c == '.') continue;
        if (c != '0') return power + exponent >= 0;
        --power;
    }
    return false;  // all zeros: never out of range
}

std::optional<double> readLayout(std::string_view body, const Layout& layout) {
    const std::size_t intEnd = layout.decimal != 0 ? layout.decimalAt : layout.mantissaEnd;
    const std::string_view intPart = body.substr(0, intEnd);
    const std::string_view fraction = layout.decimal != 0
                                          ? body.substr(intEnd + 1, layout.mantissaEnd - intEnd - 1)
                                          : std::string_view();
    if (intPart.empty() && fraction.empty()) return std::nullopt;
    if (!allDigits(fraction)) return std::nullopt;
    if (layout.thousands != 0 ? !isGrouped(intPart, layout.thousands) : !allDigits(intPart))
        return std::nullopt;

    const std::string_view exponent =
        layout.mantissaEnd < body.size() ? body.substr(layout.mantissaEnd + 1) : std::string_view();
    if (layout.mantissaEnd < body.size()) {
        const std::string_view digits =
            exponent.starts_with('+') || exponent.starts_with('-') ? exponent.substr(1) : exponent;
        if (digits.empty() || !allDigits(digits)) return std::nullopt;
    }

    // Most amounts have few digits and no exponent: their digits as one whole
    // number divided by a power of ten. Both are exact doubles (below 2^53 and
    // at most 10^22), so the one division rounds as from_chars would.
    if (exponent.empty() && fraction.size() <= 15) {
        static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::uint64_t digits = 0;
        int count = 0;
        for (const std::string_view part : {intPart, fraction}) {
            for (const char c : part) {
                if (!isDigit(c)) continue;
                if (++count > 15) break;
                digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            }
        }
        if (count <= 15) return static_cast<double>(digits) / kPowersOfTen[fraction.size()];
    }

    // A number without grouping whose decimal mark, if any, is a point is
    // read as it stands; others are written out for from_chars first.
    NumberBuffer number;
    if (layout.thousands != 0 || layout.decimal == ',' || intPart.empty()) {
        if (intPart.empty()) number.append("0");
        for (std::size_t i = 0; i < intPart.size();) {
            std::size_t end = i;
            while (end < intPart.size() && isDigit(intPart[end])) ++end;
            number.append(intPart.substr(i, end - i));
            i = end;
            while (i < intPart.size() && !isDigit(intPart[i])) ++i;
        }
        if (!fraction.empty()) {
            number.append(".");
            number.append(fraction);
        }
        if (!exponent.empty()) {
            number.append("e");
            number.append(exponent);
        }
    } else {
        number.append(body);
    }

    const std::string_view text = number.text();
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (isTooLarge(text)) return std::nullopt;
        return 0.0;
    }
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void raise(MarkRole& role, MarkRole seen) {
    if (seen == MarkRole::Decimal || role == MarkRole::Unknown) role = seen;
}

MarkRole& roleOf(char mark, NumberMarks& marks) { return mark == '.' ? marks.point : marks.comma; }

char otherMark(char mark) { return mark == '.' ? ',' : '.'; }

}  // namespace

void learnMarks(NumberMarks& marks, std::string_view cell) {
    const auto bare = stripDecorations(cell);
    if (!bare) return;
    const auto layout = layoutOf(bare->body, NumberMarks{});
    if (!layout || layout->ambiguous) return;
    NumberMarks learned = marks;
    if (layout->decimal != 0) {
        raise(roleOf(layout->decimal, learned), MarkRole::Decimal);
        raise(roleOf(otherMark(layout->decimal), learned), MarkRole::Thousands);
    }
    if (layout->thousands == '.' || layout->thousands == ',') {
        raise(roleOf(layout->thousands, learned), MarkRole::Thousands);
        raise(roleOf(otherMark(layout->thousands), learned), MarkRole::Decimal);
    }
    // Only a cell that would teach something is read in full: a column's
    // cells mostly repeat what the first of them said.
    if (learned.point == marks.point && learned.comma == marks.comma) return;
    if (readLayout(bare->body, *layout)) marks = learned;
}

std::optional<double> parseSwedishNumber(std::string_view cell, const NumberMarks& column) {
    const auto bare = stripDecorations(cell);
    if (!bare) return std::nullopt;
    const auto layout = layoutOf(bare->body, column);
    if (!layout) return std::nullopt;
    const auto value = readLayout(bare->body, *layout);
    if (!value) return std::nullopt;
    return bare->negative ? -*value : *value;
}

}  // namespace saldovyn
