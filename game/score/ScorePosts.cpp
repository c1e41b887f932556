/*
 * Sends posts as a chain: send queues a post and starts sendNext when none is in flight, and the
 * callback of one post starts the next until the queue runs empty.
 */
#include "game/score/ScorePosts.h"

#include <spdlog/spdlog.h>

namespace game {

void ScorePosts::send(platform::HttpClient& http, const std::string& url, platform::FormFields fields) {
    if (state_->queue.size() >= MAX_WAITING) {
        spdlog::warn("score posts: {} wait already; this one is dropped", state_->queue.size());
        return;
    }
    state_->queue.push_back({&http, url, std::move(fields)});
    if (!state_->inFlight) {
        sendNext(state_);
    }
}

void ScorePosts::sendNext(const std::shared_ptr<State>& state) {
    if (state->queue.empty()) {
        state->inFlight = false;
        return;
    }
    Post post = std::move(state->queue.front());
    state->queue.pop_front();
    // Set before postForm, so a send made from here on only queues.
    state->inFlight = true;
    const std::weak_ptr<State> weak = state;
    post.http->postForm(post.url, post.fields, [weak](const platform::HttpResult&) {
        if (const auto alive = weak.lock()) {
            sendNext(alive);
        }
    });
}

} // namespace game
