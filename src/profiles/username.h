#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace saldovyn {

// The one rule for profile names. The backend refuses a name with an English
// text (validate_username, declared in profiles.h); the start page and the
// settings view ask the same rule and word its answer in Swedish.

// The rules in the order they are tried; the first that a name breaks is the
// one reported.
enum class UsernameRule {
    Empty,             // nothing but white space
    TooLong,           // more than 50 characters once trimmed
    EdgeWhiteSpace,    // white space at either end
    ConsecutiveSpaces, // two spaces in a row
    DoubleDot,         // ".."
    ForbiddenCharacter,
    InvalidCharacter,
    Reserved,          // a device name of Windows (CON, COM1, …)
};

// Which letters and digits a name may hold besides space, hyphen and
// underscore: any script's (the backend), or only a–z, å, ä, ö in either case
// and 0–9 (what the interface lets a user type).
enum class UsernameLetters { AnyScript, Swedish };

struct UsernameRefusal {
    UsernameRule rule;
    // The character a ForbiddenCharacter or InvalidCharacter refusal names,
    // as UTF-8 (U+FFFD for a byte that is no UTF-8).
    std::string character;

    bool operator==(const UsernameRefusal&) const = default;
};

// The first rule the name breaks, or none when it is a valid profile name.
std::optional<UsernameRefusal> username_refusal(std::string_view name, UsernameLetters letters);

}  // namespace saldovyn
