#pragma once

#include <cstddef>
#include <vector>

namespace game {

// The game's screens. The leaderboard, the store and the exit dialog are modes of the menu screen, shown
// over it; the others fill the stage.
enum class Screen { PRELOADER, MENU, LEADBOARD, STORE, EXIT_DIALOG, RUN };

[[nodiscard]] const char* nameOf(Screen screen);

// One applied change: `from` was on top before it, `to` is on top after it.
struct ScreenChange {
    enum class Kind { PUSH, POP, REPLACE };
    Kind kind;
    Screen from;
    Screen to;

    bool operator==(const ScreenChange&) const = default;
};

// The screens shown, bottom to top, and the changes asked for since the last apply. Every screen change goes
// through here: push, pop and replace only queue the change, and apply() makes them, in the order they were
// asked for, by handing each to the host. The frame loop calls apply() at fixed points of the frame, so a
// change asked for inside an event dispatch, a juggler pass or the frame event never switches screens under
// the handlers still running; a change asked for while apply() runs is made by the same apply().
//
// Requests see the stack as it will be once the queue is applied (requestedTop()), so two requests in one
// frame build on each other. A pop never takes the last screen.
class ScreenStack {
public:
    class Host {
    public:
        virtual ~Host() = default;
        virtual void screenChanged(const ScreenChange& change) = 0;
    };

    ScreenStack(Host& host, Screen first);

    void push(Screen screen);
    void pop();
    void replace(Screen screen);

    // Makes the queued changes; returns how many.
    std::size_t apply();

    [[nodiscard]] Screen top() const { return shown_.back(); }
    [[nodiscard]] Screen requestedTop() const { return requested_.back(); }
    [[nodiscard]] const std::vector<Screen>& shown() const { return shown_; }
    [[nodiscard]] bool hasPending() const { return next_ < queue_.size(); }

private:
    struct Request {
        ScreenChange::Kind kind;
        Screen screen;
    };
    void request(ScreenChange::Kind kind, Screen screen);

    Host& host_;
    std::vector<Screen> shown_;
    std::vector<Screen> requested_;
    // Kept between frames so that a warm frame allocates nothing; `next_` is the first request not made yet.
    std::vector<Request> queue_;
    std::size_t next_ = 0;
};

} // namespace game
