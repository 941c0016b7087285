#pragma once

// One fuzz target per input parser. The same body runs under libFuzzer (the
// fuzz build) and, for every file of its seed corpus, as an ordinary test
// (the normal build), so an input that once broke a parser stays fixed.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace saldovyn::fuzz {

using Body = void (*)(std::string_view input);

// A property that does not hold: aborts under libFuzzer (which saves the
// input), fails the test in the corpus replay.
[[noreturn]] void property_failed(const char* what, const char* file, int line);

bool register_target(const char* name, Body body);

}  // namespace saldovyn::fuzz

#define FUZZ_CHECK(cond) \
    ((cond) ? void(0) : ::saldovyn::fuzz::property_failed(#cond, __FILE__, __LINE__))

#ifdef SALDOVYN_LIBFUZZER
#define SALDOVYN_FUZZ_TARGET(name)                                                      \
    static void fuzz_body_##name(std::string_view input);                               \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        fuzz_body_##name(std::string_view(reinterpret_cast<const char*>(data), size));  \
        return 0;                                                                       \
    }                                                                                   \
    static void fuzz_body_##name(std::string_view input)
#else
#define SALDOVYN_FUZZ_TARGET(name)                                                        \
    static void fuzz_body_##name(std::string_view input);                                 \
    [[maybe_unused]] static const bool fuzz_registered_##name =                           \
        ::saldovyn::fuzz::register_target(#name, &fuzz_body_##name);                      \
    static void fuzz_body_##name(std::string_view input)
#endif
