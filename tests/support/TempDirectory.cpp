/*
 * Makes a uniquely named directory and deletes its whole tree on destruction, ignoring errors
 * there because a destructor must not throw.
 */
#include "tests/support/TempDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace support {

TempDirectory::TempDirectory() {
    // mkdtemp overwrites the X's in place, so the string must be writable.
    std::string pattern = (std::filesystem::temp_directory_path() / "brackwell-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace support
