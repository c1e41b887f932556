#pragma once

#include "server/http/Http.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server::http {

// An HTTP/1.1 server whose sockets are all watched by one event loop: a connection only reaches a worker
// once its whole request has arrived, so clients that send slowly cost a little memory and nothing else,
// and each of them is cut off by its deadlines.
class HttpServer {
public:
    struct Limits {
        std::size_t maxHeadBytes = 8192;
        // From the first byte of a request to its last.
        std::chrono::milliseconds requestTimeout{10000};
        // A kept-alive connection with no request begun.
        std::chrono::milliseconds idleTimeout{5000};
        // An answer that makes no progress.
        std::chrono::milliseconds writeTimeout{10000};
        // Open connections per peer address (0: no bound) and in all.
        int connectionsPerAddress = 64;
        int connections = 20000;
        int workers = 16;
    };
    using Handler = std::function<Response(const Request&)>;
    // The largest body a request with this head may carry; a longer one is refused from its headers.
    using BodyLimit = std::function<std::size_t(const Request&)>;
    // Told of every request refused before it reached the handler, with the status and the reason.
    using RefusalHook = std::function<void(const Request&, int, const std::string&)>;

    HttpServer(Limits limits, Handler handler, BodyLimit bodyLimit, RefusalHook refused);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds `host`:`port` (0 picks a free port); returns the port or -1.
    int bind(const std::string& host, int port);
    // Serves until `stop`; false when it could not.
    bool run();
    // Safe from any thread and from before `run`.
    void stop();

private:
    struct Connection;
    struct Finished {
        int fd;
        std::uint64_t serial;
        std::string bytes;
        bool close;
    };
    struct Job {
        int fd;
        std::uint64_t serial;
        Request request;
        bool keepAlive;
        bool headOnly;
    };

    void acceptAll();
    void readFrom(Connection& connection);
    void advance(Connection& connection);
    void answerNow(Connection& connection, const Response& response, bool close);
    void writeTo(Connection& connection);
    void drain(Connection& connection);
    void watch(Connection& connection, std::uint32_t events);
    void close(int fd);
    void collectFinished();
    void enforceDeadlines();
    void work();

    Limits limits_;
    Handler handler_;
    BodyLimit bodyLimit_;
    RefusalHook refused_;
    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::uint64_t nextSerial_ = 1;
    std::unordered_map<int, std::unique_ptr<Connection>> connections_;
    std::unordered_map<std::string, int> perAddress_;

    std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::deque<Job> jobs_;
    bool workersStop_ = false;
    std::vector<std::thread> workers_;

    std::mutex finishedMutex_;
    std::vector<Finished> finished_;
};

} // namespace server::http
