/*
 * Puts load on an HTTP server with numbered form posts and measures how long the answers take.
 * runLoad splits the connections and the rate over worker threads, each with its own epoll loop,
 * queue and results, so nothing is locked; the results are merged after the threads are joined. In
 * a worker a post goes from the queue to a free link, is written out, and is matched with the next
 * whole answer on that link. A link carries one post at a time, which is what lets an answer be
 * paired with its post without an identifier.
 */
#include "server/load/LoadRun.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace load {

namespace {

using Clock = std::chrono::steady_clock;

// `due` is when the post should have gone out, not when it did. Latency counts from it, so time
// spent waiting for a free link is part of the figure.
struct Pending {
    Clock::time_point due;
    std::uint64_t n;
};

// An fd of -1 means no socket. `busy` lasts from the moment a post is assigned until its answer is
// whole or the link is dropped. The default retryAt lies in the past, so an untouched link may be
// opened at once.
struct Link {
    int fd = -1;
    bool connected = false;
    bool busy = false;
    Pending current{};
    std::string out;
    std::size_t outSent = 0;
    std::string in;
    Clock::time_point retryAt{};
};

// Everything follows from n, so the same number gives the same post. With scoreEvery 4, n = 12 is
// a score post: score 12, max_score 112, total_score 94, credit 1000, total_credit 1036. With
// scoreEvery 0 or less there are only event posts. The URL path comes back through `path`.
std::string body(const std::string& idApp, std::uint64_t n, int scoreEvery, std::string& path) {
    char text[256];
    if (scoreEvery > 0 && n % static_cast<std::uint64_t>(scoreEvery) == 0) {
        const unsigned score = static_cast<unsigned>(n % 5000);
        std::snprintf(
            text, sizeof text, "idApp=%s&score=%u&max_score=%u&total_score=%u&credit=%u&total_credit=%u",
            idApp.c_str(), score, score + 100, score * 7 + 10, (n % 6 == 0) ? 1000u : 0u, score * 3 + 1000);
        path = "/brackwell/android/saveScore.php";
    } else {
        static const char* const EVENTS[] = {"START+SESSION", "INIT_WELCOME", "PLAY_BUTTON", "START_BUTTON",
                                             "END_GAME"};
        std::snprintf(text, sizeof text, "idApp=%s&event=%s&sessionId=LoadRunSession%06u&versionNumber=1.0.0",
                      idApp.c_str(), EVENTS[n % 5], static_cast<unsigned>(n % 1000000));
        path = "/brackwell/android/saveReport.php";
    }
    return text;
}

// Used by one thread while it runs. It keeps a reference to the options, so they must outlive it,
// and `result` and `latencies` may be read once that thread is joined.
class Worker {
public:
    // `first` and `stride` keep the workers' numbers apart: of four workers, the one starting at 1
    // takes 1, 5, 9 and so on, so no two post the same n.
    Worker(const LoadOptions& options, int connections, double rate, std::uint64_t first,
           std::uint64_t stride)
        : options_(options), links_(static_cast<std::size_t>(connections)), rate_(rate), next_(first),
          stride_(stride) {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    }
    ~Worker() {
        for (Link& link : links_) {
            if (link.fd >= 0) {
                ::close(link.fd);
            }
        }
        ::close(epoll_);
    }

    void run(Clock::time_point start, Clock::time_point end) {
        for (std::size_t i = 0; i < links_.size(); ++i) {
            open(i);
        }
        Clock::time_point nextDue = start;
        const auto interval =
            rate_ > 0
                ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate_))
                : Clock::duration::zero();
        // No new posts are made after `end`, but those already out get two more seconds to be
        // answered.
        const Clock::time_point drainEnd = end + std::chrono::seconds(2);
        epoll_event events[256];
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (now < end) {
                if (rate_ > 0) {
                    // nextDue moves by the interval and not to the current time, so a late pass
                    // catches up. At 200 posts a second, a pass 12 ms after the start queues those
                    // due at 0, 5 and 10 ms.
                    while (nextDue <= now) {
                        queue_.push_back({nextDue, take()});
                        nextDue += interval;
                    }
                } else {
                    // Without a rate, each connected link gets a new post as soon as it is free,
                    // so the server's own speed sets the pace. Dispatching inside the loop empties
                    // the queue before the next link is looked at.
                    for (std::size_t i = 0; i < links_.size(); ++i) {
                        if (links_[i].connected && !links_[i].busy && queue_.empty()) {
                            queue_.push_back({now, take()});
                            dispatch();
                        }
                    }
                }
            } else if (std::none_of(links_.begin(), links_.end(), [](const Link& l) { return l.busy; }) ||
                       now > drainEnd) {
                break;
            }
            dispatch();
            for (std::size_t i = 0; i < links_.size(); ++i) {
                if (links_[i].fd < 0 && now >= links_[i].retryAt) {
                    open(i);
                }
            }
            // The wait is at most 1 ms, so that posts falling due and links to be reopened are
            // seen even when no socket has news. An interrupted wait returns -1 and simply skips
            // the event loop below.
            const int count = ::epoll_wait(epoll_, events, 256, 1);
            for (int e = 0; e < count; ++e) {
                const std::size_t i = events[e].data.u64;
                handle(i, events[e].events);
            }
        }
        // Posts still queued or out at the end were never answered.
        result.failed += static_cast<std::int64_t>(queue_.size());
        for (const Link& link : links_) {
            if (link.busy) {
                ++result.failed;
            }
        }
    }

    LoadResult result;
    std::vector<double> latencies;

private:
    std::uint64_t take() {
        const std::uint64_t n = next_;
        next_ += stride_;
        return n;
    }

    // Starts a connection without waiting for it; the link only takes posts once handle has seen
    // the outcome. The slot is reset first, so no bytes of an earlier connection can be taken for
    // an answer.
    void open(std::size_t i) {
        Link& link = links_[i];
        link = Link{};
        link.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(link.fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // The host has to be a dotted IPv4 address, as inet_pton does not look names up.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
        ::inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr);
        ::connect(link.fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        epoll_event event{};
        event.events = EPOLLOUT | EPOLLIN;
        event.data.u64 = i;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, link.fd, &event);
    }

    // Closes the link and frees its slot for a later open. A post still out is counted as failed
    // when failedPost is set, and it is not sent again.
    void drop(std::size_t i, bool failedPost) {
        Link& link = links_[i];
        if (link.busy && failedPost) {
            ++result.failed;
        }
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, link.fd, nullptr);
        ::close(link.fd);
        link = Link{};
        // A server that is down is asked again shortly, not in a tight loop.
        link.retryAt = Clock::now() + std::chrono::milliseconds(20);
    }

    // Gives the oldest queued posts to the free links, in order. What finds no free link stays
    // queued with its due time unchanged.
    void dispatch() {
        for (std::size_t i = 0; i < links_.size() && !queue_.empty(); ++i) {
            Link& link = links_[i];
            if (!link.connected || link.busy) {
                continue;
            }
            link.current = queue_.front();
            queue_.pop_front();
            std::string path;
            const std::string form = body(installationId(options_.prefix, link.current.n), link.current.n,
                                          options_.scoreEvery, path);
            link.out = "POST " + path + " HTTP/1.1\r\nHost: " + options_.host +
                       "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                       std::to_string(form.size()) + "\r\n\r\n" + form;
            link.outSent = 0;
            link.busy = true;
            // Counted on assignment, before any byte is written, so a post whose write fails is in
            // both `sent` and `failed`.
            ++result.sent;
            write(i);
        }
    }

    void write(std::size_t i) {
        Link& link = links_[i];
        while (link.outSent < link.out.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
            // SIGPIPE that would end the process. A partial send is kept in outSent, so a later
            // call goes on from there.
            const ssize_t n =
                ::send(link.fd, link.out.data() + link.outSent, link.out.size() - link.outSent, MSG_NOSIGNAL);
            if (n <= 0) {
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    return;
                }
                drop(i, true);
                return;
            }
            link.outSent += static_cast<std::size_t>(n);
        }
    }

    void handle(std::size_t i, std::uint32_t events) {
        Link& link = links_[i];
        if (link.fd < 0) {
            return;
        }
        if (!link.connected) {
            // The first event on a new link reports how the non-blocking connect ended, and
            // SO_ERROR holds the result. No post is assigned yet, so a failure here only drops the
            // link.
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(link.fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0 || (events & (EPOLLERR | EPOLLHUP))) {
                drop(i, false);
                return;
            }
            link.connected = true;
            // Write readiness is no longer watched: an idle socket is nearly always writable and
            // would wake epoll_wait on every pass.
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.u64 = i;
            ::epoll_ctl(epoll_, EPOLL_CTL_MOD, link.fd, &event);
            return;
        }
        if (link.busy && link.outSent < link.out.size()) {
            write(i);
        }
        char chunk[8192];
        for (;;) {
            const ssize_t n = ::recv(links_[i].fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                links_[i].in.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            // Closed: what was read may still hold a whole answer.
            answer(i);
            // The answer may itself have closed the link, on "connection: close". If it was whole,
            // busy is already cleared and this drop counts no failure.
            if (links_[i].fd >= 0) {
                drop(i, true);
            }
            return;
        }
        answer(i);
    }

    // Takes the answer at the front of what was read, when it is whole.
    void answer(std::size_t i) {
        Link& link = links_[i];
        if (!link.busy) {
            return;
        }
        const std::size_t headEnd = link.in.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            return;
        }
        std::string head = link.in.substr(0, headEnd);
        for (char& c : head) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        std::size_t length = 0;
        // The name is 15 characters long with its colon, and stoul skips the blanks after it.
        // Without the header the body is taken as empty.
        if (const std::size_t at = head.find("content-length:"); at != std::string::npos) {
            length = std::stoul(head.substr(at + 15));
        }
        if (link.in.size() < headEnd + 4 + length) {
            return;
        }
        // "http/1.1 " takes nine characters, so the status starts at offset 9. A head of 12
        // characters or fewer is recorded as status 0.
        const int status = head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
        const bool close = head.find("connection: close") != std::string::npos;
        link.in.erase(0, headEnd + 4 + length);
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - link.current.due).count());
        ++result.answered;
        ++result.statuses[status];
        if (status == 200) {
            result.acknowledged.push_back(installationId(options_.prefix, link.current.n));
        }
        // Cleared before the drop below, so that an answered post is not also counted as failed.
        link.busy = false;
        if (close) {
            drop(i, false);
        }
    }

    const LoadOptions& options_;
    std::vector<Link> links_;
    double rate_;
    std::uint64_t next_;
    std::uint64_t stride_;
    int epoll_ = -1;
    std::deque<Pending> queue_;
};

// Reorders `values` to find one rank without a full sort. For 200 values and p = 0.99 the index is
// 198; the bound keeps p = 1 on the last element.
double percentile(std::vector<double>& values, double p) {
    if (values.empty()) {
        return 0;
    }
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

} // namespace

// Spreads n over the groups so that different numbers give different ids: 0x12345 ends in
// -0000-0000-0001-000000012345. The prefix is cut to eight characters, which keeps the text within
// 36 and the buffer.
std::string installationId(const std::string& prefix, std::uint64_t n) {
    char text[40];
    std::snprintf(text, sizeof text, "%.8s-%04X-%04X-%04X-%012llX", prefix.c_str(),
                  static_cast<unsigned>((n >> 48) & 0xFFFF), static_cast<unsigned>((n >> 32) & 0xFFFF),
                  static_cast<unsigned>((n >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(n & 0xFFFFFFFFFFFFULL));
    return text;
}

LoadResult runLoad(const LoadOptions& options) {
    // No more threads than connections, so no worker is left without a link. The remainder goes to
    // the first workers: 10 connections on 4 threads make 3, 3, 2 and 2.
    const int threads = std::max(1, std::min(options.threads, options.connections));
    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < threads; ++t) {
        const int connections = options.connections / threads + (t < options.connections % threads ? 1 : 0);
        workers.push_back(std::make_unique<Worker>(options, connections, options.rate / threads,
                                                   static_cast<std::uint64_t>(t),
                                                   static_cast<std::uint64_t>(threads)));
    }
    // The start lies slightly ahead so that the threads can be created first and then begin
    // together.
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(50);
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    std::vector<std::thread> running;
    for (auto& worker : workers) {
        running.emplace_back([&worker, start, end] {
            std::this_thread::sleep_until(start);
            worker->run(start, end);
        });
    }
    for (std::thread& thread : running) {
        thread.join();
    }
    LoadResult total;
    total.seconds = options.seconds;
    // The latencies are pooled before ranking, because percentiles of separate workers cannot be
    // combined into one for the whole run.
    std::vector<double> latencies;
    for (auto& worker : workers) {
        total.sent += worker->result.sent;
        total.answered += worker->result.answered;
        total.failed += worker->result.failed;
        for (const auto& [status, count] : worker->result.statuses) {
            total.statuses[status] += count;
        }
        total.acknowledged.insert(total.acknowledged.end(), worker->result.acknowledged.begin(),
                                  worker->result.acknowledged.end());
        latencies.insert(latencies.end(), worker->latencies.begin(), worker->latencies.end());
    }
    total.p50Ms = percentile(latencies, 0.50);
    total.p99Ms = percentile(latencies, 0.99);
    total.maxMs = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    return total;
}

} // namespace load
