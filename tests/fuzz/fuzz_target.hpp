#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The one entry point of every fuzz target, called by libFuzzer or by the corpus replay.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace seulgi {

// A broken property is a finding: reported, then the process aborts so that the fuzzer keeps
// the input that caused it.
[[noreturn]] inline void fuzz_failure(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

}  // namespace seulgi

#define FUZZ_CHECK(condition)                                 \
  do {                                                        \
    if (!(condition)) {                                       \
      ::seulgi::fuzz_failure(#condition, __FILE__, __LINE__); \
    }                                                         \
  } while (false)
