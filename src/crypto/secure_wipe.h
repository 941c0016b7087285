#pragma once

#include <string>

namespace saldovyn {

// Overwrites the string's bytes in a way the compiler may not drop, then empties it.
void wipe(std::string& secret);

// Wipes the held text when it goes out of scope (keys, decrypted documents).
class WipeOnExit {
public:
    explicit WipeOnExit(std::string& secret) : secret_(secret) {}
    ~WipeOnExit() { wipe(secret_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::string& secret_;
};

}  // namespace saldovyn
