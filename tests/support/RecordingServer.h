#pragma once

#include "platform/HttpClient.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace support {

// What the server saw of one post.
struct RecordedPost {
    std::string path;
    std::string contentType;
    std::string body;
    platform::FormFields fields; // in the order they were sent
    std::chrono::steady_clock::time_point arrival;
};

// A real HTTP server on 127.0.0.1 and a free port that records every POST, whatever its path. How it answers
// is set by its mode, and can change while it runs.
class RecordingServer {
public:
    enum class Mode {
        Answer,   // 200 at once (or `setStatus`)
        Late,     // 200 after `setDelay`
        Never,    // reads the request, records it, and holds the connection without a word until stopped
        Drop,     // reads the request, records it, and drops the connection in the middle of the answer
        Redirect, // answers 302 with a Location back to the same address, for ever
    };

    RecordingServer();
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url(const std::string& path) const;

    void setMode(Mode mode);
    void setDelay(std::chrono::milliseconds delay);
    void setStatus(int status);
    // Bytes of body sent with every answer.
    void setReplySize(std::size_t bytes);

    [[nodiscard]] std::vector<RecordedPost> posts() const;
    [[nodiscard]] std::size_t postCount() const;
    // Waits until at least `count` posts have arrived; false on time-out.
    bool waitForPosts(std::size_t count, std::chrono::milliseconds timeout) const;

    // Lets every held connection go (with a 200) and stops listening. The destructor does it too.
    void stop();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RecordedPost> posts_;
    Mode mode_ = Mode::Answer;
    std::chrono::milliseconds delay_{0};
    int status_ = 200;
    std::size_t replySize_ = 2;
    bool stopping_ = false;
};

} // namespace support
