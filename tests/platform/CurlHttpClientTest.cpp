#include "platform/http/CurlHttpClient.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/RecordingServer.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls as a frame loop would (about 1 ms apart) until `done` or the deadline.
template <typename Done>
bool pollUntil(platform::HttpClient& client, Done done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        client.poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct Outcome {
    std::optional<platform::HttpResult> result;
    std::thread::id thread;
    int calls = 0;
};

std::function<void(const platform::HttpResult&)> recordInto(Outcome& outcome) {
    return [&outcome](const platform::HttpResult& result) {
        outcome.result = result;
        outcome.thread = std::this_thread::get_id();
        ++outcome.calls;
    };
}

TEST(CurlHttpClient, PostsTheFormInOrderAndEndsOnThePollingThread) {
    support::RecordingServer server;
    // The answer comes a little later, so it is surely waiting unread while nobody polls.
    server.setMode(support::RecordingServer::Mode::Late);
    server.setDelay(100ms);
    platform::CurlHttpClient client(5000);
    Outcome outcome;
    client.postForm(
        server.url("/brackwell/android/saveReport.php"),
        {{"idApp", "A&B=C"}, {"event", "START SESSION"}, {"sessionId", "x+y"}, {"versionNumber", "1.0"}},
        recordInto(outcome));
    EXPECT_EQ(client.inFlight(), 1u);
    ASSERT_TRUE(pollUntil(
        client, [&] { return server.postCount() > 0; }, 5s));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(outcome.calls, 0) << "results are delivered by poll only";

    ASSERT_TRUE(pollUntil(
        client, [&] { return outcome.calls > 0; }, 5s));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    EXPECT_TRUE(outcome.result->completed);
    EXPECT_EQ(outcome.result->status, 200);
    EXPECT_EQ(client.inFlight(), 0u);

    const auto post = server.posts().at(0);
    EXPECT_EQ(post.path, "/brackwell/android/saveReport.php");
    EXPECT_EQ(post.contentType, "application/x-www-form-urlencoded");
    const platform::FormFields expected = {
        {"idApp", "A&B=C"}, {"event", "START SESSION"}, {"sessionId", "x+y"}, {"versionNumber", "1.0"}};
    EXPECT_EQ(post.fields, expected);
}

TEST(CurlHttpClient, AnyAnswerIsACompletionAndRedirectsAreNotFollowed) {
    support::RecordingServer server;
    platform::CurlHttpClient client(5000);
    for (const int status : {200, 302, 404, 500}) {
        server.setStatus(status);
        Outcome outcome;
        client.postForm(server.url("/s"), {{"a", "b"}}, recordInto(outcome));
        ASSERT_TRUE(pollUntil(
            client, [&] { return outcome.calls > 0; }, 5s))
            << status;
        EXPECT_TRUE(outcome.result->completed) << status;
        EXPECT_EQ(outcome.result->status, status);
    }
    EXPECT_EQ(server.postCount(), 4u);
}

TEST(CurlHttpClient, ALargeReplyCompletesWithoutBeingRead) {
    support::RecordingServer server;
    server.setReplySize(10 * 1024 * 1024);
    platform::CurlHttpClient client(5000);
    // No poll may hold a frame up. A poll that read the reply would be slow every time; one descheduled by a
    // busy machine is slow once, so the request is made again, up to three times, for one clean run.
    Clock::duration fastestSlowest = Clock::duration::max();
    for (int attempt = 0; attempt < 3 && fastestSlowest >= 20ms; ++attempt) {
        Outcome outcome;
        client.postForm(server.url("/big"), {{"a", "b"}}, recordInto(outcome));
        Clock::duration slowest{};
        ASSERT_TRUE(pollUntil(
            client,
            [&] {
                const auto start = Clock::now();
                client.poll();
                slowest = std::max(slowest, Clock::now() - start);
                return outcome.calls > 0;
            },
            10s));
        EXPECT_TRUE(outcome.result->completed);
        EXPECT_EQ(outcome.result->status, 200);
        fastestSlowest = std::min(fastestSlowest, slowest);
    }
    EXPECT_LT(fastestSlowest, 20ms);
}

TEST(CurlHttpClient, FailuresEndTheRequestWithAnError) {
    support::ClosedPort closed;
    support::RecordingServer server;
    platform::CurlHttpClient client(5000);
    struct Case {
        const char* name;
        std::string url;
    };
    const Case cases[] = {
        {"connection refused", closed.url("/r")},
        {"not a URL", "no scheme here"},
        {"a scheme other than http(s)", "file:///etc/hostname"},
        {"TLS with a server that speaks plain HTTP",
         "https://127.0.0.1:" + std::to_string(server.port()) + "/"},
    };
    for (const auto& c : cases) {
        Outcome outcome;
        client.postForm(c.url, {{"a", "b"}}, recordInto(outcome));
        EXPECT_EQ(outcome.calls, 0) << c.name << ": never inside postForm";
        ASSERT_TRUE(pollUntil(
            client, [&] { return outcome.calls > 0; }, 5s))
            << c.name;
        EXPECT_FALSE(outcome.result->completed) << c.name;
        EXPECT_FALSE(outcome.result->error.empty()) << c.name;
    }
}

TEST(CurlHttpClient, ASilentServerTimesOutAfterTheSetting) {
    support::RecordingServer server;
    server.setMode(support::RecordingServer::Mode::Never);
    platform::CurlHttpClient client(300);
    Outcome outcome;
    const auto start = Clock::now();
    client.postForm(server.url("/silent"), {{"a", "b"}}, recordInto(outcome));
    ASSERT_TRUE(pollUntil(
        client, [&] { return outcome.calls > 0; }, 5s));
    const auto elapsed = Clock::now() - start;
    EXPECT_FALSE(outcome.result->completed);
    EXPECT_NE(outcome.result->error.find("imed out"), std::string::npos) << outcome.result->error;
    EXPECT_GE(elapsed, 300ms);
    EXPECT_LT(elapsed, 1500ms);
}

// 200 posts held open by a server that never answers: each poll must stay as cheap as an idle one.
TEST(CurlHttpClient, TwoHundredPostsInFlightKeepPollFast) {
    // The kernel grows a process's descriptor table in steps, and a step past 256 stalls the thread that
    // opens the descriptor for several milliseconds, once per process. The server's ends of the connections
    // live in this process too, so the test would pay it where the game would not: grow the table first.
    const int high = ::fcntl(0, F_DUPFD, 1000);
    ASSERT_GE(high, 0);
    ::close(high);
    support::RecordingServer server;
    server.setMode(support::RecordingServer::Mode::Never);
    auto client = std::make_unique<platform::CurlHttpClient>(60000);
    int ended = 0;

    auto measure = [&](int frames) {
        std::vector<double> micros;
        for (int i = 0; i < frames; ++i) {
            const auto start = Clock::now();
            client->poll();
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            std::this_thread::sleep_for(1ms);
        }
        std::sort(micros.begin(), micros.end());
        // Median and 95th percentile: a single slow poll on a loaded machine is the scheduler's, not ours.
        return std::pair{micros[micros.size() / 2], micros[micros.size() * 95 / 100]};
    };
    const auto idle = measure(100);

    const auto sendStart = Clock::now();
    for (int i = 0; i < 200; ++i) {
        client->postForm(server.url("/hold"), {{"n", std::to_string(i)}},
                         [&](const platform::HttpResult&) { ++ended; });
    }
    const double sendMicros = std::chrono::duration<double, std::micro>(Clock::now() - sendStart).count();
    // The first frames after the burst open the connections; from then on they only wait.
    const auto waiting = measure(300);

    std::cout << "200 postForm calls: " << sendMicros << " us\n"
              << "poll with 0 in flight: median " << idle.first << " us, p95 " << idle.second << " us\n"
              << "poll with 200 in flight: median " << waiting.first << " us, p95 " << waiting.second
              << " us\n"
              << "posts the server has read: " << server.postCount() << "\n";
    EXPECT_EQ(client->inFlight(), 200u);
    EXPECT_EQ(ended, 0);
    EXPECT_GT(server.postCount(), 0u);
    EXPECT_LT(waiting.first, 2000.0);
    EXPECT_LT(waiting.second, 16000.0) << "polls may not take whole 60 Hz frames";
    EXPECT_LT(sendMicros, 50000.0);

    // Leaving with requests in flight drops them quietly.
    client.reset();
    EXPECT_EQ(ended, 0);
}

} // namespace
