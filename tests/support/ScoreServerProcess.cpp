/*
 * Runs the score server as a child process, with its standard output and standard error each on a
 * pipe. Both constructors go through start(), which forks, executes the program and reads the port
 * from its first line on standard error; url() is of use only after that. readLine() then serves
 * lines from standard output, and stop() ends the child and collects its exit status. pid_ is
 * positive just as long as there is a child to collect.
 */
#include "tests/support/ScoreServerProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace support {

std::filesystem::path ScoreServerProcess::executable() {
    // A variable that is set but empty counts as unset.
    if (const char* other = std::getenv("BRACKWELL_SCORE_SERVER"); other != nullptr && *other != '\0') {
        return other;
    }
    return std::filesystem::path(BRACKWELL_BINARY_DIR) / "server" / "brackwell_score_server";
}

ScoreServerProcess::ScoreServerProcess(const std::filesystem::path& database,
                                       const std::filesystem::path& webRoot) {
    std::vector<std::string> arguments = {"--db", database.string()};
    if (!webRoot.empty()) {
        arguments.push_back("--web-root");
        arguments.push_back(webRoot.string());
    }
    start(arguments);
}

ScoreServerProcess::ScoreServerProcess(const std::vector<std::string>& arguments) {
    start(arguments);
}

void ScoreServerProcess::start(const std::vector<std::string>& arguments) {
    int outPipe[2];
    int errPipe[2];
    // O_CLOEXEC closes the pipe ends themselves at exec, while the copies dup2 makes do not carry
    // the flag and stay open as the child's output.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes for the score server");
    }
    const std::string program = executable().string();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        // The port option comes before the caller's arguments; with 0 the system picks a free
        // port, which is why it has to be read back below.
        std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--port"),
                                   const_cast<char*>("0")};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent has closed its write ends by now; with them open, a read would never see the end
    // of file when the child exits.
    out_ = outPipe[0];
    err_ = errPipe[0];
    if (pid_ < 0) {
        throw std::runtime_error("cannot start the score server");
    }
    const auto line = readLineFrom(err_, errBuffer_, std::chrono::seconds(10));
    const std::string marker = "listening on http://127.0.0.1:";
    const auto at = line ? line->find(marker) : std::string::npos;
    if (at == std::string::npos) {
        // A constructor that throws runs no destructor, so the child is ended and collected here.
        stop(SIGKILL, std::chrono::seconds(5));
        throw std::runtime_error("the score server did not start: " + line.value_or("(no output)"));
    }
    port_ = std::stoi(line->substr(at + marker.size()));
}

ScoreServerProcess::~ScoreServerProcess() {
    if (pid_ > 0) {
        stop(SIGTERM, std::chrono::seconds(5));
    }
    if (out_ >= 0) {
        ::close(out_);
    }
    if (err_ >= 0) {
        ::close(err_);
    }
}

std::string ScoreServerProcess::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::optional<std::string> ScoreServerProcess::readLine(std::chrono::milliseconds timeout) {
    return readLineFrom(out_, outBuffer_, timeout);
}

// Returns one line without its newline and keeps what was read beyond it in buffer for the next
// call: after reading "a\nb" it returns "a" and leaves "b". nullopt means time-out, end of file or
// a read error; an unfinished last line stays in the buffer.
std::optional<std::string> ScoreServerProcess::readLineFrom(int fd, std::string& buffer,
                                                            std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const auto end = buffer.find('\n'); end != std::string::npos) {
            std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd watch{fd, POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(left.count())) <= 0) {
            // Time-out and an interrupted poll both go back to the top, where the deadline
            // decides.
            continue;
        }
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            return std::nullopt;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

// Sends the signal and polls for the exit every 5 ms; past the time-out it kills the child and
// waits for it. A child that exits with 3 gives 3; one ended by a signal, killed here or already
// collected gives -1.
int ScoreServerProcess::stop(int signal, std::chrono::milliseconds timeout) {
    if (pid_ <= 0) {
        return -1;
    }
    ::kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Forgetting the id keeps a later stop() or the destructor from signalling a process that has
    // since been given the same number.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace support
