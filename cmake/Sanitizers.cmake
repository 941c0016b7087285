# Instrumentation has to cover every target (a library without it hides the
# bugs that cross into it), so these are the project's only directory-wide flags.
option(SALDOVYN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SALDOVYN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(SALDOVYN_SANITIZE OR SALDOVYN_FUZZ)
  set(SALDOVYN_SANITIZER_FLAGS
      -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${SALDOVYN_SANITIZER_FLAGS})
  add_link_options(${SALDOVYN_SANITIZER_FLAGS})
endif()

if(SALDOVYN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SALDOVYN_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
