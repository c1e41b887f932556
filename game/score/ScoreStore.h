#pragma once

#include "game/score/RunRecords.h"
#include "game/score/ScoreLocalDB.h"

#include <filesystem>
#include <memory>

namespace platform {
struct Services;
}

namespace game {

// The launch's one connection to the database file "brackwell" in the storage directory, held by the
// GameContext: every read and write of the game goes through it. It is opened by the first use (the
// start-up's migration) and kept until the launch ends, when its log is checkpointed and it is closed.
//
// Each use hands out a connection ready for the next statement:
// - none yet, or the last open failed: it is opened now, and a failure leaves as SQLite::Exception for the
//   caller's handler, so the next use tries again;
// - a read-only stand-in (a WAL file in a directory that could not be written) is opened again at the first
//   use after the directory can be written, so that writes resume;
// - a file moved away or replaced under it is let go and the file now at the path opened;
// - a statement left stepping is reset and a transaction that nothing holds any more is rolled back (both
//   logged), so no read snapshot lasts from one use to the next and other connections' commits are seen.
class ScoreStore {
public:
    explicit ScoreStore(platform::Services& services);
    ~ScoreStore();
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    [[nodiscard]] std::filesystem::path file() const;

    // The reference holds until the next use made outside a Transaction scope.
    [[nodiscard]] ScoreLocalDB& database();
    // The run records on database(), dated by the services' clock.
    [[nodiscard]] RunRecords records();

    // Checkpoints and closes the connection; the next use opens it again.
    void close();
    // Closes the connection without writing anything of its log into the file (a damaged file keeps its log
    // as it is); the next use opens it again.
    void abandon();

    // Connections opened by this store so far.
    [[nodiscard]] int opens() const { return opens_; }

private:
    platform::Services& services_;
    std::unique_ptr<ScoreLocalDB> db_;
    // The file the connection was opened on (the storage may be gone by the time it closes).
    std::filesystem::path openFile_;
    int opens_ = 0;
};

} // namespace game
