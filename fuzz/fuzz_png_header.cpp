/*
 * Passes libFuzzer's bytes to the shared pngHeader check, which aborts when header and decoder
 * sizes disagree.
 */
#include "fuzz/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::pngHeader(data, size);
}
