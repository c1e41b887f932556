#pragma once

#include "platform/HttpClient.h"

#include <SQLiteCpp/Database.h>
#include <cstdint>
#include <mutex>
#include <string>

// Every post the server receives, kept in an SQLite database (":memory:" keeps them for the run only).
class PostStore {
public:
    struct Post {
        std::int64_t receivedMs = 0;
        std::string script;
        std::string path;
        std::string body;
        platform::FormFields fields;
        bool valid = false;
    };

    explicit PostStore(const std::string& databasePath);
    // Stores the post and returns its row id; safe from any thread.
    std::int64_t add(const Post& post);

private:
    std::mutex mutex_;
    SQLite::Database db_;
};
