/*
 * Runs an HTTP server on a thread of its own, records each post and then answers as the current
 * mode says. Handlers, setters and readers share the mode, the settings and the list of posts
 * under one mutex. One condition variable serves both directions: it wakes tests waiting for
 * posts, and it wakes held handlers when the server stops.
 */
#include "tests/support/RecordingServer.h"

#include "platform/http/FormDecoding.h"

#include <httplib.h>
#include <stdexcept>

namespace support {

RecordingServer::RecordingServer() : server_(std::make_unique<httplib::Server>()) {
    server_->set_keep_alive_timeout(1);
    server_->Post(R"(.*)", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        posts_.push_back({request.path, request.get_header_value("Content-Type"), request.body,
                          platform::decodeForm(request.body), std::chrono::steady_clock::now()});
        // Recorded and announced before the mode is looked at, so waitForPosts also sees posts
        // that never get an answer.
        changed_.notify_all();
        if (mode_ == Mode::Never) {
            // Waiting releases the mutex, so other posts, the setters and the readers carry on
            // while this connection is held.
            changed_.wait(lock, [this] { return stopping_; });
        } else if (mode_ == Mode::Late) {
            changed_.wait_for(lock, delay_, [this] { return stopping_; });
        }
        // The mode is read again after the wait, so a change made meanwhile decides how a late
        // answer ends.
        if (mode_ == Mode::Redirect) {
            response.set_redirect(request.path, 302);
            return;
        }
        if (mode_ == Mode::Drop) {
            // The status line and headers promise a body that never comes: the connection closes instead.
            response.set_content_provider(replySize_, "text/plain",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        response.status = status_;
        response.set_content(std::string(replySize_, 'k'), "text/plain");
    });
    // Bound before the thread starts, so port_ is known and fixed before anything else can read
    // it.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("the recording server found no free port");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The constructor returns only once the server is running, so a test can post at once.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

RecordingServer::~RecordingServer() {
    stop();
}

std::string RecordingServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void RecordingServer::setMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

void RecordingServer::setDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
}

void RecordingServer::setStatus(int status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void RecordingServer::setReplySize(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    replySize_ = bytes;
}

std::vector<RecordedPost> RecordingServer::posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
}

std::size_t RecordingServer::postCount() const {
    std::lock_guard lock(mutex_);
    return posts_.size();
}

bool RecordingServer::waitForPosts(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return posts_.size() >= count; });
}

void RecordingServer::stop() {
    {
        std::lock_guard lock(mutex_);
        // Set before server_->stop(): a handler still held would keep the listening thread from
        // finishing, and the join below would hang.
        stopping_ = true;
        changed_.notify_all();
    }
    server_->stop();
    // Makes a second call harmless, as when a test stops the server and the destructor follows.
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace support
