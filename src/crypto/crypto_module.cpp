/*
 * Keeps one table of cipher functions for the whole process and turns a failed load into one fixed
 * user-facing error, while the detailed cause goes to the log.
 */
#include "crypto/crypto_module.h"

#include "base/run_time_module.h"
#include "logging/logging.h"

namespace saldovyn {

Result<const CryptoFunctions*> cryptoFunctions() {
    static RunTimeModule<CryptoFunctions> module(kCryptoModuleFile, kCryptoModuleEntry,
                                                 kCryptoModuleVersion);
    auto functions = module.table();
    if (functions.ok()) return functions;
    log::error("Failed to load the encryption module: " + functions.error());
    return fail(ErrorCode::CryptoModuleMissing, kCryptoModuleMissing);
}

}  // namespace saldovyn
