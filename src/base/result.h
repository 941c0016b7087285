#pragma once

#include <string>
#include <utility>
#include <variant>

namespace saldovyn {

// What a caller may need to tell apart without reading the text. Most errors
// are only shown or logged and carry None.
enum class ErrorCode {
    None,
    WrongPassword,  // "Incorrect password": a password that does not match the profile's
    JsonTooDeep,    // a JSON text nested deeper than the reader takes (base/json_read.h)
    // A write that expected one version of a data file found another one: the
    // file changed since the caller read or wrote it.
    DocumentChanged,
    // "Decryption failed - incorrect password": a well-formed encrypted file
    // that this password does not open (another password, or altered bytes).
    NotDecrypted,
    // A conflict copy that cannot be merged: written under another password
    // (or altered), damaged, or no document of its kind.
    CopyOtherPassword,
    CopyDamaged,
    CopyNotADocument,
    // A change named something (a record, an account, a transaction) that the
    // document no longer holds: removed elsewhere since the caller last read it.
    NotFound,
    // The encryption module (crypto/crypto_module.h) is missing or not of this
    // build: no password can be checked or set, no protected file read or written.
    CryptoModuleMissing,
};

// The error side of a Result: the English (or, for a few commands, Swedish)
// text that travels back to the caller unchanged, and its code.
struct Error {
    std::string text;
    ErrorCode code = ErrorCode::None;
};

inline Error fail(std::string text) { return Error{std::move(text)}; }
inline Error fail(ErrorCode code, std::string text) { return Error{std::move(text), code}; }
inline Error wrong_password() { return fail(ErrorCode::WrongPassword, "Incorrect password"); }

// A value or an error text. Small stand-in for std::expected, which the
// toolchain we build on does not offer in C++20 mode.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const std::string& error() const { return std::get<1>(state_).text; }
    ErrorCode error_code() const { return std::get<1>(state_).code; }
    Error take_error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}
    // The outcome of an operation whose value the caller does not need.
    template <class T>
    Result(const Result<T>& other) {
        if (!other.ok()) *this = other.take_error();
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_.text; }
    ErrorCode error_code() const { return error_.code; }
    Error take_error() const { return error_; }

private:
    Error error_;
    bool failed_ = false;
};

using Status = Result<void>;

}  // namespace saldovyn
