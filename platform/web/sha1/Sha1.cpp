/*
 * Computes SHA-1 without any library. `sha1` feeds the whole 64-byte blocks of the message to
 * `block`, which folds each into the five-word state, then builds the padded end in a local buffer
 * and writes the state out with the high byte first.
 */
#include "platform/web/sha1/Sha1.h"

#include <cstdint>
#include <cstring>

namespace {

// `n` must be 1 to 31, since a shift by 32 is undefined; the callers use 1, 5 and 30.
std::uint32_t rotl(std::uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

void block(std::uint32_t h[5], const unsigned char* p) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        w[i] = (std::uint32_t{p[4 * i]} << 24) | (std::uint32_t{p[4 * i + 1]} << 16) |
               (std::uint32_t{p[4 * i + 2]} << 8) | std::uint32_t{p[4 * i + 3]};
    }
    // Each later word mixes four earlier ones, so the words must be filled in rising order.
    for (int i = 16; i < 80; ++i) {
        w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f = 0;
        std::uint32_t k = 0;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // Computed before the shuffle below, which overwrites the values it needs.
        const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

} // namespace

namespace platform::web {

void sha1(const unsigned char* data, std::size_t length, unsigned char* digest) {
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::size_t done = 0;
    // `done` never passes `length`, so the unsigned difference cannot wrap.
    for (; length - done >= 64; done += 64) {
        block(h, data + done);
    }
    // The tail, the 0x80 marker and the message length in bits, in one or two last blocks.
    unsigned char last[128] = {};
    const std::size_t rest = length - done;
    // With no bytes left `data` may be null, which `memcpy` does not allow even for a length of 0.
    if (rest > 0) {
        std::memcpy(last, data + done, rest);
    }
    last[rest] = 0x80;
    // The marker and the length take 9 bytes, so 55 left-over bytes still fit one block and 56
    // need two.
    const std::size_t size = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(length) * 8;
    // The length goes in from the last byte backwards: 3 bytes are 24 bits, so the final byte is
    // 0x18.
    for (int i = 0; i < 8; ++i) {
        last[size - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    block(h, last);
    if (size == 128) {
        block(h, last + 64);
    }
    for (int i = 0; i < 5; ++i) {
        digest[4 * i] = static_cast<unsigned char>(h[i] >> 24);
        digest[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
        digest[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
        digest[4 * i + 3] = static_cast<unsigned char>(h[i]);
    }
}

} // namespace platform::web
