/*
 * Drives a PostgreSQL cluster by running bash functions sourced from the project's script library.
 * The constructor picks a port once and starts the cluster. Later stops and starts reuse that port
 * and folder, so a connection string handed out earlier stays valid across an outage.
 */
#include "tests/server/PostgresCluster.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace support {

namespace {

// Returns what the command prints on standard output. Its exit status is not reported, and a pipe
// that cannot be opened gives an empty string.
std::string output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    std::array<char, 256> chunk{};
    while (pipe && std::fgets(chunk.data(), chunk.size(), pipe.get()) != nullptr) {
        out += chunk.data();
    }
    // Drops trailing line ends so that a printed "20" and newline compares equal to "20".
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

std::string library() {
    return std::string(BRACKWELL_SOURCE_DIR) + "/scripts/lib/postgres.sh";
}

} // namespace

PostgresCluster::PostgresCluster(const std::filesystem::path& folder) : data_(folder / "postgres") {
    // The cluster's owner (postgres, when the tests run as root) must reach its folder.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all |
                                             std::filesystem::perms::group_exec |
                                             std::filesystem::perms::others_exec);
    // std::stoi throws when no number was printed, so construction ends before anything is
    // started.
    port_ = std::stoi(output("bash -c 'source " + library() + " && free_port'"));
    start();
}

PostgresCluster::~PostgresCluster() {
    stop("immediate");
}

std::string PostgresCluster::conninfo() const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " dbname=brackwell user=brackwell";
}

int PostgresCluster::run(const std::string& commands) const {
    // The commands sit inside single quotes and must not contain one themselves. The && keeps them
    // from running if the library cannot be sourced.
    return std::system(("bash -c 'source " + library() + " && " + commands + "'").c_str());
}

void PostgresCluster::start() {
    if (run("pg_start " + data_.string() + " " + std::to_string(port_)) != 0) {
        throw std::runtime_error("PostgreSQL did not start in " + data_.string());
    }
}

void PostgresCluster::stop(const std::string& mode) {
    (void)run("pg_stop " + data_.string() + " " + mode);
}

std::string PostgresCluster::query(const std::string& sql) const {
    // The SQL is in double quotes within single quotes, so it must contain neither kind, and the
    // inner bash would expand a dollar sign.
    return output("bash -c 'source " + library() + " && pg_sql " + std::to_string(port_) + " \"" + sql +
                  "\"'");
}

} // namespace support
