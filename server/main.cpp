/*
 * Reads the options, opens one store, builds the score service on it and runs an HTTP server whose
 * callbacks hand requests to that service. The main thread stays in http.run() while two helper
 * threads work beside it: one writes the counted refusals, the other waits for a stop signal and
 * ends the server. The order matters: signals are blocked before the threads start, and both
 * threads are joined before the objects they refer to go away. Bad usage ends with 2 or CLI11's
 * own code, a failure to start or serve with 1.
 */
#include "server/ScoreService.h"
#include "server/http/HttpServer.h"
#include "server/store/Store.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>

int main(int argc, char** argv) {
    CLI::App app{
        "The Brackwell score service: keeps the game's report and score posts that the game can make, "
        "in an SQLite file or in PostgreSQL, and serves the global leaderboard and the operator's "
        "figures. Prints one JSON line per post unless --quiet."};
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string storeKind = "sqlite";
    std::string database = ":memory:";
    std::string postgres;
    std::string webRoot;
    bool quiet = false;
    server::ServiceOptions options;
    server::http::HttpServer::Limits limits;
    // CLI11 reads these two as plain integers, so the defaults are taken out of Limits as counts
    // of milliseconds and put back as durations after parsing.
    int requestTimeoutMs = static_cast<int>(limits.requestTimeout.count());
    int idleTimeoutMs = static_cast<int>(limits.idleTimeout.count());
    app.add_option("--host", host, "Address to listen on")->capture_default_str();
    app.add_option("--port", port, "Port to listen on; 0 picks a free one")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--store", storeKind, "Where posts are kept: sqlite (one file) or postgres")
        ->envname("BRACKWELL_STORE")
        ->check(CLI::IsMember({"sqlite", "postgres"}))
        ->capture_default_str();
    app.add_option("--db", database,
                   "SQLite database file that keeps the posts (\":memory:\" keeps them for this run only)")
        ->capture_default_str();
    app.add_option("--postgres", postgres,
                   "PostgreSQL connection string, such as \"host=127.0.0.1 port=5432 "
                   "dbname=brackwell user=brackwell\"")
        ->envname("BRACKWELL_POSTGRES");
    app.add_option("--web-root", webRoot,
                   "Folder to serve beside the endpoints, such as the web build (build/web)");
    app.add_option("--workers", limits.workers, "Threads that run requests (and PostgreSQL connections)")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    app.add_option("--connections-per-address", limits.connectionsPerAddress,
                   "Open connections one address may hold (0: no bound, as behind a proxy that bounds them)")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000));
    app.add_option("--request-timeout-ms", requestTimeoutMs, "Time a request may take to arrive")
        ->capture_default_str()
        ->check(CLI::Range(100, 600000));
    app.add_option("--idle-timeout-ms", idleTimeoutMs, "Time a kept-alive connection may wait for a request")
        ->capture_default_str()
        ->check(CLI::Range(100, 600000));
    app.add_option("--address-rate", options.addressPerSecond,
                   "Posts per second one address may make (0: no limit)")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1e9));
    app.add_option("--address-burst", options.addressBurst, "Posts one address may make at once")
        ->capture_default_str()
        ->check(CLI::Range(1.0, 1e9));
    app.add_flag("--trust-forwarded", options.trustForwarded,
                 "Take the player's address from X-Forwarded-For (only behind our own proxy)");
    app.add_flag("--quiet", quiet, "Print no line per post");
    // Returns from main on --help or a bad value, before a signal is blocked or a database opened.
    CLI11_PARSE(app, argc, argv);
    options.printPosts = !quiet;
    limits.requestTimeout = std::chrono::milliseconds(requestTimeoutMs);
    limits.idleTimeout = std::chrono::milliseconds(idleTimeoutMs);
    // This rule joins two options, so it can only be tested once both are known, whether they came
    // from the command line or the environment.
    if (storeKind == "postgres" && postgres.empty()) {
        std::cerr << "brackwell_score_server: --store postgres needs --postgres\n";
        return 2;
    }

    // The signals are taken by one thread of ours, so that stopping the server happens outside a handler. A
    // shell starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits this mask, so it has to be set before the helper threads start. In a
    // thread that left the signals unblocked, the default action would end the whole process
    // before sigwait could take them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // A database that does not answer is given up quickly, so that posts are answered with an error
        // rather than held.
        const std::unique_ptr<server::Store> store =
            storeKind == "postgres"
                ? server::openPostgresStore(postgres + " connect_timeout=2", limits.workers)
                : server::openSqliteStore(database);
        // Store, service and server are declared in the order they depend on each other. They are
        // destroyed in reverse, so the callbacks below, which hold the service by reference, never
        // outlive it.
        server::ScoreService service(*store, options, std::cout);
        if (!webRoot.empty() && !service.serveFolder(webRoot)) {
            std::cerr << "brackwell_score_server: " << webRoot << " is not a folder\n";
            return 1;
        }
        server::http::HttpServer http(
            limits, [&](const server::http::Request& request) { return service.handle(request); },
            [&](const server::http::Request& request) { return service.bodyLimit(request); },
            [&](const server::http::Request& request, int status, const std::string& reason) {
                service.refusedEarly(request, status, reason);
            });
        // The result is the port really taken, which differs from the option when that is 0, so
        // the line printed below shows this one. Zero or less means that listening failed.
        const int bound = http.bind(host, port);
        if (bound <= 0) {
            std::cerr << "brackwell_score_server: cannot listen on " << host << ":" << port << "\n";
            return 1;
        }
        std::atomic<bool> ended{false};
        std::mutex flushMutex;
        std::condition_variable flushWake;
        // The refused posts are counted in memory and written once a second, so that a flood of garbage
        // costs the database one write a second.
        std::thread flusher([&] {
            // The lock is held except during the wait, so ended cannot change in the middle of a
            // flush. A wake-up before the second is over only means an earlier flush. When the end
            // wakes the wait, one more flush runs before the loop sees ended, which writes the
            // refusals of the last part of a second.
            std::unique_lock lock(flushMutex);
            while (!ended) {
                flushWake.wait_for(lock, std::chrono::seconds(1));
                service.flushRefusals();
            }
        });
        // Both signals are blocked everywhere, so they stay pending until sigwait takes one here,
        // in ordinary code where http.stop() may lock or allocate.
        std::thread signalWaiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            http.stop();
        });
        std::cerr << "brackwell_score_server: listening on http://" << host << ":" << bound
                  << (webRoot.empty() ? "" : ", serving " + webRoot) << ", store " << storeKind << std::endl;
        const bool served = http.run();
        {
            // Changed under the lock so that it cannot fall between the flusher's test and its
            // wait. The notice would then be missed and the join would last up to a second longer.
            std::lock_guard lock(flushMutex);
            ended = true;
        }
        flushWake.notify_all();
        flusher.join();
        // When the server ended for another reason, the waiter still waits: wake it.
        pthread_kill(signalWaiter.native_handle(), SIGTERM);
        // A waiter woken this way calls http.stop() after run() has already returned, so stop()
        // has to allow for that.
        signalWaiter.join();
        return served ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "brackwell_score_server: " << e.what() << "\n";
        return 1;
    }
}
