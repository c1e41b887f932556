#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace support {

// The reference score server, run as its own process on a free port of 127.0.0.1.
class ScoreServerProcess {
public:
    // Starts the built server with `--db database` (and `--web-root webRoot` when given) and waits until it
    // listens; throws when it does not.
    explicit ScoreServerProcess(const std::filesystem::path& database,
                                const std::filesystem::path& webRoot = {});
    // Starts it with `arguments` after `--port 0` alone (a store of its own choosing).
    explicit ScoreServerProcess(const std::vector<std::string>& arguments);
    // Sends SIGTERM and reaps the process, if `stop` has not.
    ~ScoreServerProcess();
    ScoreServerProcess(const ScoreServerProcess&) = delete;
    ScoreServerProcess& operator=(const ScoreServerProcess&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url(const std::string& path) const;
    // The next line the server prints on its standard output (one per post), or nullopt on time-out.
    [[nodiscard]] std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Sends `signal` and waits for the exit; returns the exit code, or -1 when the process did not exit
    // normally within `timeout` (it is then killed).
    int stop(int signal, std::chrono::milliseconds timeout);

    // The built server, or the one named by BRACKWELL_SCORE_SERVER (to run the tests against another build).
    [[nodiscard]] static std::filesystem::path executable();

private:
    void start(const std::vector<std::string>& arguments);
    [[nodiscard]] static std::optional<std::string> readLineFrom(int fd, std::string& buffer,
                                                                 std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    int port_ = 0;
    std::string outBuffer_;
    std::string errBuffer_;
};

} // namespace support
