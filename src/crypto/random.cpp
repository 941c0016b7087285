#include "crypto/random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace saldovyn {

// The kernel's generator directly, not OpenSSL's: ids are made in every
// process, and OpenSSL's first draw sets up its providers and its own
// generator, which only the encryption of protected profiles needs.
void fill_random(unsigned char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // Large requests may come back in part, and a signal may interrupt one.
        const ssize_t got = getrandom(out + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            std::abort();
        }
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace saldovyn
