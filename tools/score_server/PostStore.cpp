/*
 * Appends posts, valid or not, as rows of one SQLite table, which is created on first use.
 */
#include "tools/score_server/PostStore.h"

#include <SQLiteCpp/Statement.h>
#include <nlohmann/json.hpp>

PostStore::PostStore(const std::string& databasePath)
    : db_(databasePath, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE) {
    db_.exec("CREATE TABLE IF NOT EXISTS posts ("
             "id INTEGER PRIMARY KEY, receivedMs INTEGER NOT NULL, script TEXT NOT NULL, path TEXT NOT NULL, "
             "body TEXT NOT NULL, fields TEXT NOT NULL, valid INTEGER NOT NULL)");
}

std::int64_t PostStore::add(const Post& post) {
    // An array of pairs keeps order and repeated names: a=1&a=2 becomes [["a","1"],["a","2"]].
    nlohmann::json fields = nlohmann::json::array();
    for (const auto& [name, value] : post.fields) {
        fields.push_back({name, value});
    }
    // Held up to the return, because the last row id belongs to the connection and another insert
    // would change it.
    std::lock_guard lock(mutex_);
    SQLite::Statement insert(db_, "INSERT INTO posts (receivedMs, script, path, body, fields, valid) "
                                  "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(post.receivedMs));
    insert.bind(2, post.script);
    insert.bind(3, post.path);
    insert.bind(4, post.body);
    // Invalid UTF-8 is replaced; by default dump would throw.
    insert.bind(5, fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    insert.bind(6, post.valid ? 1 : 0);
    insert.exec();
    return db_.getLastInsertRowid();
}
