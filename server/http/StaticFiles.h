#pragma once

#include "server/http/Http.h"

#include <filesystem>
#include <optional>

namespace server::http {

// The files of one folder (the web build) on GET and HEAD, index.html for a folder. Text goes out
// compressed to a client that takes it; other files do when a .gz copy lies beside them. Every answer
// carries an ETag, and an unchanged file is answered 304. Nothing outside the folder is reachable.
class StaticFiles {
public:
    // Nothing when `root` is not a folder.
    [[nodiscard]] static std::optional<StaticFiles> open(const std::filesystem::path& root);

    [[nodiscard]] Response serve(const Request& request) const;

private:
    explicit StaticFiles(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path root_;
};

// `text` compressed in the gzip format.
[[nodiscard]] std::string gzip(const std::string& text);

} // namespace server::http
