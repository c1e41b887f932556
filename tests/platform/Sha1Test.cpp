#include "platform/web/sha1/Sha1.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <string>

// The browser build's SHA-1 must give the installation id the desktop's libcrypto gives: every length up to
// three blocks crosses each padding case (room for the length in the last block or not).
TEST(WebSha1, MatchesLibcryptoForEveryLengthUpToThreeBlocks) {
    std::string data;
    for (std::size_t length = 0; length <= 200; ++length) {
        unsigned char ours[SHA_DIGEST_LENGTH];
        unsigned char theirs[SHA_DIGEST_LENGTH];
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        platform::web::sha1(bytes, data.size(), ours);
        SHA1(bytes, data.size(), theirs);
        ASSERT_EQ(std::string(ours, ours + SHA_DIGEST_LENGTH),
                  std::string(theirs, theirs + SHA_DIGEST_LENGTH))
            << "length " << length;
        data.push_back(static_cast<char>('a' + length * 7 % 26));
    }
}
