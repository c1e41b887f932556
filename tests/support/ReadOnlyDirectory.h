#pragma once

#include <filesystem>

namespace support {

// Makes a directory unwritable for as long as it lives: by its mode, or, for root whom modes do not stop, by
// the immutable attribute.
class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::filesystem::path dir);
    ~ReadOnlyDirectory();
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;
    [[nodiscard]] bool writable() const;

private:
    void setImmutable(bool on);

    std::filesystem::path dir_;
};

} // namespace support
