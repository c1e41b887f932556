#pragma once

#include <string>
#include <vector>

namespace server {

// One step of the schema, in each store's dialect. Steps are applied in order, each once, and the versions
// applied are kept in the table schema_migrations; a database that has a version this server does not
// know was written by a newer server, and is refused.
struct Migration {
    int version;
    const char* description;
    std::vector<std::string> sqlite;
    std::vector<std::string> postgres;
};

[[nodiscard]] const std::vector<Migration>& migrations();
[[nodiscard]] int latestSchemaVersion();

} // namespace server
