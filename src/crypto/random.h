#pragma once

#include <cstddef>

namespace saldovyn {

// Fills `size` bytes from the kernel's secure random source (getrandom(2)),
// waiting for it to be seeded at boot. Aborts when there is none: without it
// no id can be trusted to be unique.
void fill_random(unsigned char* out, std::size_t size);

}  // namespace saldovyn
