/*
 * Keeps two stacks in step through one queue: a request changes requested_ at once and is queued,
 * and apply() later replays the queue on shown_, telling the host of each change. Once apply() has
 * drained the queue, both stacks hold the same screens.
 */
#include "game/ScreenStack.h"

#include <spdlog/spdlog.h>

namespace game {

const char* nameOf(Screen screen) {
    switch (screen) {
    case Screen::PRELOADER:
        return "preloader";
    case Screen::MENU:
        return "menu";
    case Screen::LEADBOARD:
        return "leaderboard";
    case Screen::STORE:
        return "store";
    case Screen::EXIT_DIALOG:
        return "exit dialog";
    case Screen::RUN:
        return "run";
    }
    return "?";
}

ScreenStack::ScreenStack(Host& host, Screen first) : host_(host), shown_{first}, requested_{first} {
    shown_.reserve(4);
    requested_.reserve(4);
    queue_.reserve(8);
}

void ScreenStack::push(Screen screen) {
    request(ScreenChange::Kind::PUSH, screen);
}

void ScreenStack::pop() {
    // The requested stack decides, not the shown one: with only MENU shown and a push of STORE
    // still queued, requested_ holds two, so the pop is accepted and the host later sees both
    // changes.
    if (requested_.size() < 2) {
        spdlog::warn("screens: a pop of the only screen ({}) is ignored", nameOf(requested_.back()));
        return;
    }
    // The screen uncovered is read before request() shortens the stack; apply() ignores it for a
    // pop.
    request(ScreenChange::Kind::POP, requested_[requested_.size() - 2]);
}

void ScreenStack::replace(Screen screen) {
    request(ScreenChange::Kind::REPLACE, screen);
}

void ScreenStack::request(ScreenChange::Kind kind, Screen screen) {
    switch (kind) {
    case ScreenChange::Kind::PUSH:
        requested_.push_back(screen);
        break;
    case ScreenChange::Kind::POP:
        requested_.pop_back();
        break;
    case ScreenChange::Kind::REPLACE:
        requested_.back() = screen;
        break;
    }
    queue_.push_back({kind, screen});
}

std::size_t ScreenStack::apply() {
    std::size_t made = 0;
    // By index: the host may ask for more while a change is made.
    while (next_ < queue_.size()) {
        // Copied, and next_ advanced, before the host is called: a request made from
        // screenChanged() may reallocate queue_, which would leave a reference dangling.
        const Request request = queue_[next_++];
        const Screen from = shown_.back();
        switch (request.kind) {
        case ScreenChange::Kind::PUSH:
            shown_.push_back(request.screen);
            break;
        case ScreenChange::Kind::POP:
            shown_.pop_back();
            break;
        case ScreenChange::Kind::REPLACE:
            shown_.back() = request.screen;
            break;
        }
        ++made;
        // The host is told after shown_ has changed, so top() already gives the new screen.
        host_.screenChanged({request.kind, from, shown_.back()});
    }
    queue_.clear();
    next_ = 0;
    return made;
}

} // namespace game
