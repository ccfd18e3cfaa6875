// Shared ground of the fuzz targets. A target is one function,
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
//
// that hands the bytes to one reader of outside input and checks what the
// reader promises: a refused input leaves the object as it was, an accepted
// one is written back and read back to the same. A broken promise stops the
// process through FUZZ_CHECK, which libFuzzer reports as a crash with the
// input that caused it, and the corpus replay of the ordinary build as a
// failed test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

// The input as a string of bytes.
inline std::string FuzzBytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// For readers that take a file name: writes the bytes into a file of this
// process's own scratch folder (made once, removed at exit, and by a later run
// when a crash left it) and returns its absolute path. Each name is one file,
// rewritten by each call.
std::string FuzzScratchFile(const std::string& name, const std::string& bytes);
