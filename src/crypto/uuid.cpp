/*
 * Cuts one draw of random bytes into 16-byte slices and writes each as an id.
 */
#include "crypto/uuid.h"

#include "crypto/random.h"

namespace saldovyn {

std::vector<std::string> new_uuids(std::size_t count) {
    std::vector<unsigned char> random(count * 16);
    fill_random(random.data(), random.size());
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::vector<std::string> ids;
    ids.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        unsigned char* b = random.data() + k * 16;
        // The high four bits become the version: 0xAB turns into 0x4B. Byte 8 gets the variant
        // bits 10, so 0xFF turns into 0xBF.
        b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
        b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
        std::string id;
        id.reserve(36);
        for (int i = 0; i < 16; ++i) {
            // Gives groups of 8-4-4-4-12 digits.
            if (i == 4 || i == 6 || i == 8 || i == 10) id.push_back('-');
            id.push_back(kHexDigits[b[i] >> 4]);
            id.push_back(kHexDigits[b[i] & 0x0F]);
        }
        ids.push_back(std::move(id));
    }
    return ids;
}

std::string new_uuid() { return std::move(new_uuids(1).front()); }

}  // namespace saldovyn
