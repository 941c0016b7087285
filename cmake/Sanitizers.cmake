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

# The fuzzers' coverage counters go only into the backend (fuzz/CMakeLists.txt),
# the code the fuzz targets drive: elsewhere they would only slow the sanitizer
# half's compiling and tests.
if(SALDOVYN_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "SALDOVYN_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
endif()
