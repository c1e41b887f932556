#pragma once

#include <filesystem>
#include <string>

namespace support {

// A PostgreSQL 15 cluster of the test's own in `folder`, on a free port of 127.0.0.1, made and started by
// the project's own script functions; stopped (and its folder left to the caller) at the end.
class PostgresCluster {
public:
    explicit PostgresCluster(const std::filesystem::path& folder);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    [[nodiscard]] std::string conninfo() const;
    // "fast" stops it cleanly, "immediate" as a crash would.
    void stop(const std::string& mode);
    void start();
    // One value from a query as the service's role.
    [[nodiscard]] std::string query(const std::string& sql) const;

private:
    [[nodiscard]] int run(const std::string& commands) const;

    std::filesystem::path data_;
    int port_ = 0;
};

} // namespace support
