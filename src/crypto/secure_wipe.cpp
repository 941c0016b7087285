#include "crypto/secure_wipe.h"

#include <openssl/crypto.h>

namespace saldovyn {

void wipe(std::string& secret) {
    if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

}  // namespace saldovyn
