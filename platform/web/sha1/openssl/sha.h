#pragma once

#include "Sha1.h"

// The one libcrypto call the game makes, for the browser build (the desktop links OpenSSL itself).
#define SHA_DIGEST_LENGTH 20

inline unsigned char* SHA1(const unsigned char* data, std::size_t length, unsigned char* digest) {
    platform::web::sha1(data, length, digest);
    return digest;
}
