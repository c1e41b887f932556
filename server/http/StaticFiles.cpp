#include "server/http/StaticFiles.h"

#include "platform/Storage.h"

#include <algorithm>
#include <zlib.h>

namespace server::http {

namespace {

struct ContentType {
    const char* extension;
    const char* type;
    // Text is compressed on the fly for a client that takes it; other files have a .gz copy.
    bool compressedOnTheFly;
};

const ContentType CONTENT_TYPES[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".wasm", "application/wasm", false},
    {".data", "application/octet-stream", false},
    {".json", "application/json", true},
    {".webmanifest", "application/manifest+json", false},
    {".css", "text/css; charset=utf-8", true},
    {".png", "image/png", false},
    {".svg", "image/svg+xml", true},
    {".ogg", "audio/ogg", false},
    {".txt", "text/plain; charset=utf-8", true},
};

const ContentType& contentType(const std::filesystem::path& file) {
    static const ContentType BINARY = {"", "application/octet-stream", false};
    const std::string extension = file.extension().string();
    for (const ContentType& known : CONTENT_TYPES) {
        if (extension == known.extension) {
            return known;
        }
    }
    return BINARY;
}

bool acceptsGzip(const Request& request) {
    return request.header("accept-encoding").find("gzip") != std::string::npos;
}

// The file under `root` that a request path names, or empty when it names none: no ".." segment, no
// escape through a link, a folder means its index.html.
std::filesystem::path fileUnder(const std::filesystem::path& root, const std::string& requestPath) {
    if (requestPath.empty() || requestPath[0] != '/' || requestPath.find('\0') != std::string::npos) {
        return {};
    }
    std::filesystem::path relative = std::filesystem::path(requestPath.substr(1)).lexically_normal();
    for (const auto& part : relative) {
        if (part == "..") {
            return {};
        }
    }
    std::error_code ec;
    std::filesystem::path file = root / relative;
    if (std::filesystem::is_directory(file, ec)) {
        file /= "index.html";
    }
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    if (ec || !std::filesystem::is_regular_file(real, ec)) {
        return {};
    }
    const auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end() ? real : std::filesystem::path();
}

} // namespace

std::string gzip(const std::string& text) {
    z_stream stream{};
    // 15 window bits plus 16: the gzip wrapper rather than zlib's.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::optional<StaticFiles> StaticFiles::open(const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(root, ec);
    if (ec || !std::filesystem::is_directory(canonical, ec)) {
        return std::nullopt;
    }
    return StaticFiles(std::move(canonical));
}

Response StaticFiles::serve(const Request& request) const {
    const std::filesystem::path file = fileUnder(root_, request.path);
    if (file.empty()) {
        return textResponse(404, "not found\n");
    }
    // The copy that goes out: the .gz one to a client that takes it, where the text is not compressed on
    // the fly.
    const ContentType& type = contentType(file);
    std::error_code ec;
    std::filesystem::path sent = file;
    Response response;
    if (!type.compressedOnTheFly && acceptsGzip(request)) {
        std::filesystem::path packed = file;
        packed += ".gz";
        if (std::filesystem::is_regular_file(packed, ec) &&
            std::filesystem::last_write_time(packed, ec) >= std::filesystem::last_write_time(file, ec)) {
            sent = packed;
            response.headers.emplace_back("Content-Encoding", "gzip");
        }
    }
    const bool packOnTheFly = type.compressedOnTheFly && acceptsGzip(request);
    // The page's own service worker keeps the offline copy; the browser asks again every time, and an
    // unchanged file is answered without its body.
    const auto size = std::filesystem::file_size(sent, ec);
    const auto changed = std::filesystem::last_write_time(sent, ec).time_since_epoch().count();
    const std::string tag = "\"" + std::to_string(size) + "-" + std::to_string(changed) +
                            (sent == file && !packOnTheFly ? "" : "-gz") + "\"";
    response.headers.emplace_back("Cache-Control", "no-cache");
    response.headers.emplace_back("Vary", "Accept-Encoding");
    response.headers.emplace_back("ETag", tag);
    if (request.header("if-none-match") == tag) {
        response.status = 304;
        return response;
    }
    std::optional<std::string> body = platform::readFile(sent);
    if (!body) {
        return textResponse(500, "cannot read the file\n");
    }
    response.contentType = type.type;
    if (packOnTheFly) {
        response.body = gzip(*body);
        response.headers.emplace_back("Content-Encoding", "gzip");
    } else {
        response.body = std::move(*body);
    }
    return response;
}

} // namespace server::http
