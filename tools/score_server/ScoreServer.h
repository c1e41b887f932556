#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

namespace httplib {
class Server;
}

class PostStore;

// The reference score server: takes the game's report and score posts on
// .../brackwell/android/{saveScore,saveScoreTest,saveReport,saveReportTest}.php, stores each one with its
// arrival time and writes one JSON line per post to `out`. A post whose fields are not the script's, in its
// order, is stored as well, and answered 400.
class ScoreServer {
public:
    ScoreServer(PostStore& store, std::ostream& out);
    ~ScoreServer();

    // Also serves the files under `root` (the web build's folder) on GET and HEAD, index.html for a folder.
    // Text goes out compressed to a client that accepts it; other files do when a .gz copy lies beside them.
    // Nothing outside `root` is reachable. Returns false when `root` is not a folder.
    bool serveFolder(const std::filesystem::path& root);
    // Binds `host`:`port` (0 picks a free port) and returns the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until `stop`; false when the server could not listen.
    bool listen();
    // Safe from any thread.
    void stop();

private:
    PostStore& store_;
    std::ostream& out_;
    std::mutex outMutex_;
    std::unique_ptr<httplib::Server> server_;
    std::filesystem::path root_;
};
