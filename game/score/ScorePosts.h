#pragma once

#include "platform/HttpClient.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace game {

// The launch's score posts, sent one after another in the order they were made: the next leaves only when
// the one before it has ended (answered or failed). Runs settled together, such as the runs that waited for
// a launch that could store them, then reach the server oldest first, and the totals it sees never go back.
class ScorePosts {
public:
    // Posts waiting beyond this many are dropped (logged): a server that never answers holds up no memory.
    static constexpr std::size_t MAX_WAITING = 500;

    void send(platform::HttpClient& http, const std::string& url, platform::FormFields fields);
    [[nodiscard]] std::size_t waiting() const { return state_->queue.size(); }

private:
    struct Post {
        platform::HttpClient* http;
        std::string url;
        platform::FormFields fields;
    };
    struct State {
        std::deque<Post> queue;
        bool inFlight = false;
    };
    // Posts the first waiting one; its end posts the next. The client's callback holds the state only
    // weakly, so a launch that ends with posts in flight leaves nothing to call back into.
    static void sendNext(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace game
