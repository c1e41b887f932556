/*
 * Serves HTTP/1.1 with one epoll loop and a pool of worker threads. The loop owns the sockets and
 * connections: it reads a request, queues it as a job, and later sends the bytes that a worker has
 * put in `finished_`. The two queues, each with its mutex, carry requests and answers between the
 * threads, and an eventfd wakes the loop when an answer is ready. `bind` must succeed before
 * `run`, and `run` must have returned before the server is destroyed.
 */
#include "server/http/HttpServer.h"

#include "server/http/RequestHead.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::http {

namespace {

using Clock = std::chrono::steady_clock;

// A family other than IPv4 or IPv6 leaves the text empty.
std::string addressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    }
    return text;
}

} // namespace

// Belongs to the loop thread alone and so needs no lock. Workers get a job with its own request
// and refer back by descriptor and serial.
struct HttpServer::Connection {
    // Draining: the answer is sent and the write side shut; what the peer still sends is read and dropped
    // for a moment, so that closing does not reset the connection before the answer is read.
    enum class State { Reading, Working, Writing, Draining };
    int fd = -1;
    // The kernel reuses descriptor numbers, so the serial tells whether a late answer still
    // belongs to the connection that now has the number.
    std::uint64_t serial = 0;
    std::string peer;
    State state = State::Reading;
    // Bytes received but not yet used; they can already hold the start of the next request.
    std::string in;
    std::string out;
    std::size_t outSent = 0;
    bool closeAfterWrite = false;
    // The head of the request being read, once its headers are in.
    bool headRead = false;
    RequestHead head;
    // Counts from the first byte of a request and is not moved by later ones, so a request that
    // trickles in still runs out of time. `lastProgress` moves with each transfer.
    Clock::time_point requestStarted;
    Clock::time_point lastProgress;
    // The event mask epoll has now, kept so that `watch` can skip a system call that changes
    // nothing.
    std::uint32_t watched = 0;
};

// `handler` runs on several worker threads at once, while `bodyLimit` and `refused` run on the
// loop thread and hold it up as long as they take. `refused` may be empty; `bodyLimit` is called
// without a check and must be set.
HttpServer::HttpServer(Limits limits, Handler handler, BodyLimit bodyLimit, RefusalHook refused)
    : limits_(limits), handler_(std::move(handler)), bodyLimit_(std::move(bodyLimit)),
      refused_(std::move(refused)) {
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wakeFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &event);
    // A peer that goes away while its answer is being written must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // As many connections as the process may open files, less a margin for the database and the files it
    // serves: past that, accept would fail on every wake-up and the loop would spin.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        // Raises the soft limit to the hard one, then reads back what is really in force.
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
        // With 1024 files, 768 connections are left; with 260 the difference is 4, and the floor
        // of 16 applies.
        const auto usable = static_cast<long long>(files.rlim_cur) - 256;
        if (usable < limits_.connections) {
            limits_.connections = static_cast<int>(std::max(16LL, usable));
        }
    }
}

HttpServer::~HttpServer() {
    {
        std::lock_guard lock(jobsMutex_);
        // Set under the lock, so that a worker cannot miss it between testing its condition and
        // going to sleep. Jobs still queued are dropped.
        workersStop_ = true;
    }
    jobsReady_.notify_all();
    // The workers write to `wakeFd_`, so they must have ended before it is closed.
    for (std::thread& worker : workers_) {
        worker.join();
    }
    for (auto& [fd, connection] : connections_) {
        ::close(fd);
    }
    for (int fd : {listenFd_, epollFd_, wakeFd_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// Returns the port in use, or -1 when the name does not resolve or none of its addresses can be
// listened on. Port 0 lets the system choose, and the result then tells which one it chose.
int HttpServer::bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return -1;
    }
    for (addrinfo* at = found; at != nullptr && listenFd_ < 0; at = at->ai_next) {
        // Non-blocking, because `acceptAll` goes on until accept has nothing more to give; a
        // blocking socket would stop the loop there.
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            continue;
        }
        // Lets a restarted server take its port again while old connections are still in
        // TIME_WAIT.
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, at->ai_addr, at->ai_addrlen) == 0 && ::listen(fd, 4096) == 0) {
            listenFd_ = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (listenFd_ < 0) {
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listenFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &event);
    return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
}

void HttpServer::stop() {
    // Set before the wake-up, so that the loop finds it when it comes out of its wait.
    stopping_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

// Runs on the calling thread until `stop`, and returns false at once when nothing is bound.
// Connections still open at the end are closed by the destructor.
bool HttpServer::run() {
    if (listenFd_ < 0) {
        return false;
    }
    for (int i = 0; i < limits_.workers; ++i) {
        workers_.emplace_back([this] { work(); });
    }
    std::vector<epoll_event> events(512);
    Clock::time_point lastSweep = Clock::now();
    while (!stopping_) {
        // The wait ends after 100 ms even without events, so that deadlines are enforced on a
        // quiet server.
        const int count = ::epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()), 100);
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listenFd_) {
                acceptAll();
                continue;
            }
            if (fd == wakeFd_) {
                // Reading sets the counter back to 0; otherwise epoll would report it again at
                // once. Several answers may share one wake-up, which is why `collectFinished`
                // takes all that are there.
                std::uint64_t value = 0;
                [[maybe_unused]] const auto read = ::read(wakeFd_, &value, sizeof value);
                collectFinished();
                continue;
            }
            const auto found = connections_.find(fd);
            // An earlier event of the same batch may have closed this connection.
            if (found == connections_.end()) {
                continue;
            }
            Connection& connection = *found->second;
            const std::uint32_t happened = events[i].events;
            if (connection.state == Connection::State::Reading &&
                (happened & (EPOLLIN | EPOLLHUP | EPOLLERR))) {
                readFrom(connection);
            } else if (connection.state == Connection::State::Writing && (happened & (EPOLLOUT | EPOLLERR))) {
                writeTo(connection);
            } else if (connection.state == Connection::State::Draining) {
                drain(connection);
            } else if (happened & (EPOLLHUP | EPOLLERR)) {
                // A peer gone while its request is being worked on: the answer is dropped when it comes.
                close(fd);
            }
        }
        // The sweep visits every connection, so a busy loop does it at intervals and not on each
        // round.
        if (Clock::now() - lastSweep > std::chrono::milliseconds(100)) {
            lastSweep = Clock::now();
            enforceDeadlines();
        }
    }
    ::close(listenFd_);
    listenFd_ = -1;
    return true;
}

void HttpServer::acceptAll() {
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&address), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        std::string peer = addressText(address);
        // Creates the entry at 0 for a new address; it is counted up once the connection is
        // accepted.
        int& open = perAddress_[peer];
        if (static_cast<int>(connections_.size()) >= limits_.connections ||
            (limits_.connectionsPerAddress > 0 && open >= limits_.connectionsPerAddress)) {
            // Told in one packet, then gone: a refused connection holds nothing.
            static const std::string BUSY =
                serialize(textResponse(503, "too many connections\n"), false, false);
            [[maybe_unused]] const auto sent =
                ::send(fd, BUSY.data(), BUSY.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            // Removes the entry just created for a refused peer, so that the map holds addresses
            // with open connections and no others.
            if (open == 0) {
                perAddress_.erase(peer);
            }
            if (refused_) {
                // Nothing has been read yet, so the hook gets a request with just the peer filled
                // in.
                Request request;
                request.peer = peer;
                refused_(request, 503, "too many connections");
            }
            continue;
        }
        ++open;
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->serial = nextSerial_++;
        connection->peer = std::move(peer);
        connection->requestStarted = connection->lastProgress = Clock::now();
        Connection& added = *connection;
        connections_[fd] = std::move(connection);
        epoll_event event{};
        // EPOLLRDHUP also reports a peer that has shut its sending side.
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.fd = fd;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
        added.watched = event.events;
    }
}

void HttpServer::watch(Connection& connection, std::uint32_t events) {
    if (connection.watched == events) {
        return;
    }
    epoll_event event{};
    event.events = events;
    event.data.fd = connection.fd;
    ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, connection.fd, &event);
    connection.watched = events;
}

// Destroys the connection, so a caller must not touch its reference afterwards. The count of its
// address goes down here, and an unknown descriptor is ignored.
void HttpServer::close(int fd) {
    const auto found = connections_.find(fd);
    if (found == connections_.end()) {
        return;
    }
    const auto address = perAddress_.find(found->second->peer);
    if (address != perAddress_.end() && --address->second <= 0) {
        perAddress_.erase(address);
    }
    ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    connections_.erase(found);
}

// Reads until the socket is empty, the peer has ended or enough has arrived, then lets `advance`
// look at the bytes.
void HttpServer::readFrom(Connection& connection) {
    char chunk[16384];
    bool ended = false;
    for (;;) {
        const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            // The first byte of a new request starts its clock, so the idle time before it does
            // not count.
            if (connection.in.empty() && !connection.headRead) {
                connection.requestStarted = Clock::now();
            }
            connection.in.append(chunk, static_cast<std::size_t>(n));
            connection.lastProgress = Clock::now();
            // Never more than the head and the body it may carry: the rest waits in the kernel.
            const std::size_t allowed = connection.headRead
                                            ? connection.head.headBytes + connection.head.contentLength
                                            : limits_.maxHeadBytes;
            // Epoll reports by level here, so bytes left in the socket raise another event once
            // reading is watched again.
            if (connection.in.size() >= allowed) {
                break;
            }
            continue;
        }
        if (n == 0) {
            ended = true;
        } else if (errno == EINTR) {
            continue;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            ended = true;
        }
        break;
    }
    // Copied first, because `advance` may answer at once and close, which destroys the connection.
    const int fd = connection.fd;
    advance(connection);
    if (ended) {
        const auto found = connections_.find(fd);
        // A request completed before the peer ended its side is in another state by now and still
        // gets its answer; an unfinished one can never be completed.
        if (found != connections_.end() && found->second->state == Connection::State::Reading) {
            close(fd);
        }
    }
}

// Moves a connection on from the bytes in `in`: first the head, then the body, then a job for the
// workers. It returns whenever more bytes are needed and is called again when they come.
void HttpServer::advance(Connection& connection) {
    if (connection.state != Connection::State::Reading) {
        return;
    }
    if (!connection.headRead) {
        if (connection.in.empty()) {
            return;
        }
        // Parsed from the start each time until the head is complete.
        connection.head = parseHead(connection.in, limits_.maxHeadBytes);
        if (connection.head.outcome == RequestHead::Outcome::NeedMore) {
            return;
        }
        connection.head.request.peer = connection.peer;
        if (connection.head.outcome == RequestHead::Outcome::Refused) {
            if (refused_) {
                refused_(connection.head.request, connection.head.status, connection.head.reason);
            }
            answerNow(connection, textResponse(connection.head.status, connection.head.reason + "\n"), true);
            return;
        }
        // Asked as soon as the head is known, so a body that is too large is refused without
        // waiting for it.
        const std::size_t limit = bodyLimit_(connection.head.request);
        if (connection.head.contentLength > limit) {
            const std::string reason = "body too large";
            if (refused_) {
                refused_(connection.head.request, 413, reason);
            }
            answerNow(connection, textResponse(413, reason + "\n"), true);
            return;
        }
        connection.headRead = true;
    }
    // With a head of 120 bytes and a body of 30 the total is 150; if 170 have arrived, the last 20
    // stay in `in` for the next request.
    const std::size_t total = connection.head.headBytes + connection.head.contentLength;
    if (connection.in.size() < total) {
        return;
    }
    Job job;
    job.fd = connection.fd;
    job.serial = connection.serial;
    job.request = std::move(connection.head.request);
    job.request.body = connection.in.substr(connection.head.headBytes, connection.head.contentLength);
    job.keepAlive = connection.head.keepAlive;
    // Read from the job, as the request has just been moved out of the connection.
    job.headOnly = job.request.method == "HEAD";
    connection.in.erase(0, total);
    connection.headRead = false;
    connection.state = Connection::State::Working;
    // Nothing is read while the request is worked on; a hang-up is still told.
    watch(connection, 0);
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back(std::move(job));
    }
    jobsReady_.notify_one();
}

// Answers from the loop thread without a worker. The write starts at once and may close the
// connection, so callers return or go on to another one.
void HttpServer::answerNow(Connection& connection, const Response& response, bool close) {
    connection.out = serialize(response, !close, false);
    connection.outSent = 0;
    connection.closeAfterWrite = close;
    connection.state = Connection::State::Writing;
    connection.lastProgress = Clock::now();
    writeTo(connection);
}

// Sends as much as the socket takes. It may be called many times for one answer, and `outSent`
// says where to go on.
void HttpServer::writeTo(Connection& connection) {
    while (connection.outSent < connection.out.size()) {
        const ssize_t n = ::send(connection.fd, connection.out.data() + connection.outSent,
                                 connection.out.size() - connection.outSent, MSG_NOSIGNAL);
        if (n > 0) {
            connection.outSent += static_cast<std::size_t>(n);
            connection.lastProgress = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The socket's buffer is full; the loop calls again when there is room.
            watch(connection, EPOLLOUT);
            return;
        }
        // The peer is gone or the socket failed, so the rest of the answer cannot be delivered.
        close(connection.fd);
        return;
    }
    if (connection.closeAfterWrite) {
        ::shutdown(connection.fd, SHUT_WR);
        connection.state = Connection::State::Draining;
        connection.lastProgress = Clock::now();
        connection.in.clear();
        watch(connection, EPOLLIN | EPOLLRDHUP);
        return;
    }
    // The connection stays open for another request, so both clocks start afresh.
    connection.out.clear();
    connection.outSent = 0;
    connection.state = Connection::State::Reading;
    connection.requestStarted = connection.lastProgress = Clock::now();
    watch(connection, EPOLLIN | EPOLLRDHUP);
    // A request sent behind the last one is already here.
    advance(connection);
}

// Leaves `lastProgress` alone, so a peer that keeps sending does not lengthen the second that
// `enforceDeadlines` allows. The end of its data, or an error, closes the connection.
void HttpServer::drain(Connection& connection) {
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        close(connection.fd);
        return;
    }
}

void HttpServer::collectFinished() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(finishedMutex_);
        // Swapped out under the lock, so that workers do not wait while the answers are being
        // sent.
        finished.swap(finished_);
    }
    for (Finished& done : finished) {
        const auto found = connections_.find(done.fd);
        // The connection was closed while the worker was busy, and its number may already belong
        // to another one; the answer is dropped.
        if (found == connections_.end() || found->second->serial != done.serial) {
            continue;
        }
        Connection& connection = *found->second;
        connection.out = std::move(done.bytes);
        connection.outSent = 0;
        connection.closeAfterWrite = done.close;
        connection.state = Connection::State::Writing;
        connection.lastProgress = Clock::now();
        writeTo(connection);
    }
}

// Working connections have no deadline here, as their time depends on the handler. Descriptors are
// collected first, because closing removes entries from the map being walked.
void HttpServer::enforceDeadlines() {
    const Clock::time_point now = Clock::now();
    std::vector<int> late;
    std::vector<int> idle;
    for (auto& [fd, connection] : connections_) {
        if (connection->state == Connection::State::Reading) {
            // A request that has begun is measured from its start; a connection with nothing
            // received is merely idle.
            const bool begun = !connection->in.empty() || connection->headRead;
            if (begun && now - connection->requestStarted > limits_.requestTimeout) {
                late.push_back(fd);
            } else if (!begun && now - connection->lastProgress > limits_.idleTimeout) {
                idle.push_back(fd);
            }
        } else if (connection->state == Connection::State::Writing &&
                   now - connection->lastProgress > limits_.writeTimeout) {
            idle.push_back(fd);
        } else if (connection->state == Connection::State::Draining &&
                   now - connection->lastProgress > std::chrono::seconds(1)) {
            idle.push_back(fd);
        }
    }
    for (int fd : idle) {
        close(fd);
    }
    for (int fd : late) {
        // No descriptor is in both lists, so closing the idle ones has left this entry in place.
        Connection& connection = *connections_.at(fd);
        if (refused_) {
            Request request;
            request.peer = connection.peer;
            if (connection.headRead) {
                // The head is known, so the hook learns the method and path too; its peer was
                // filled in by `advance`.
                request = connection.head.request;
            }
            refused_(request, 408, "request too slow");
        }
        answerNow(connection, textResponse(408, "request too slow\n"), true);
    }
}

// Each worker takes one job at a time, runs the handler outside the locks and hands back finished
// bytes. It touches no socket or connection.
void HttpServer::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobsMutex_);
            jobsReady_.wait(lock, [this] { return workersStop_ || !jobs_.empty(); });
            // Tested before the queue, so stopping does not wait for the jobs still in it.
            if (workersStop_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Response response;
        try {
            response = handler_(job.request);
        } catch (const std::exception& e) {
            // An exception leaving the thread would end the process. The answer also matters to
            // the connection, which would otherwise stay in Working.
            response = textResponse(500, "internal error\n");
        }
        // The close flag follows the same condition as the Connection header in `serialize`, so
        // the server does what it told the client.
        Finished done{job.fd, job.serial, serialize(response, job.keepAlive, job.headOnly),
                      response.close || !job.keepAlive};
        {
            std::lock_guard lock(finishedMutex_);
            finished_.push_back(std::move(done));
        }
        // Written after the answer is in the queue, so that the woken loop finds it.
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
    }
}

} // namespace server::http
