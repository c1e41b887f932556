#include "tools/score_server/PostStore.h"
#include "tools/score_server/ScoreServer.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>

int main(int argc, char** argv) {
    CLI::App app{
        "The reference score server of Brackwell: stores the game's report and score posts and prints "
        "one JSON line per post."};
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string database = ":memory:";
    app.add_option("--host", host, "Address to listen on")->capture_default_str();
    app.add_option("--port", port, "Port to listen on; 0 picks a free one")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--db", database,
                   "SQLite database file that keeps the posts (\":memory:\" keeps them for "
                   "this run only)")
        ->capture_default_str();
    std::string webRoot;
    app.add_option("--web-root", webRoot,
                   "Folder to serve beside the endpoints, such as the web build (build/web)");
    CLI11_PARSE(app, argc, argv);

    // The signals are taken by one thread of ours, so that stopping the server happens outside a handler. A
    // shell starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        PostStore store(database);
        ScoreServer server(store, std::cout);
        if (!webRoot.empty() && !server.serveFolder(webRoot)) {
            std::cerr << "brackwell_score_server: " << webRoot << " is not a folder\n";
            return 1;
        }
        const int bound = server.bind(host, port);
        if (bound <= 0) {
            std::cerr << "brackwell_score_server: cannot listen on " << host << ":" << port << "\n";
            return 1;
        }
        std::atomic<bool> listenEnded{false};
        std::thread signalWaiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            // A stop that comes before the listening loop has started is lost, so ask until it has ended.
            while (!listenEnded.load()) {
                server.stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        std::cerr << "brackwell_score_server: listening on http://" << host << ":" << bound
                  << (webRoot.empty() ? "" : ", serving " + webRoot) << std::endl;
        const bool listened = server.listen();
        listenEnded = true;
        // When the server ended for another reason, the waiter still waits: wake it.
        pthread_kill(signalWaiter.native_handle(), SIGTERM);
        signalWaiter.join();
        return listened ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "brackwell_score_server: " << e.what() << "\n";
        return 1;
    }
}
