#include "crypto/secure_wipe.h"

#include <string.h>

namespace saldovyn {

// glibc's explicit_bzero: a write the compiler keeps although nothing reads
// the bytes again.
void wipe(std::string& secret) {
    if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace saldovyn
