/*
 * Checks the contract between event sources and their listeners: bubbling and stopping,
 * subscriptions by object and member, lifetimes, and changes made while a dispatch is running.
 * Most tests have listeners append to a log and compare it with the expected order of calls.
 * Sprites act as dispatchers, and their parent links form the path along which a bubbling event
 * climbs.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Sprite.h"

using namespace engine;

namespace {

class NavigationEvent : public Event {
public:
    explicit NavigationEvent(std::string id) : Event("changeScreen", true), id(std::move(id)) {}
    std::string id;
};

// Records calls so tests can check order and counts.
class Screen : public Sprite {
public:
    // Not owned, and followed without a null check by both handlers, so it must be set before an
    // event arrives.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void onEvent(Event& event) { log->push_back(tag + ":" + event.type()); }
    void onNavigation(NavigationEvent& event) { log->push_back(tag + ":nav:" + event.id); }
};

// A chain of three in which each parent owns the next. Members are initialised in declaration
// order, so root must stay before middle and middle before leaf.
struct Tree {
    Sprite root;
    Sprite* middle = root.addChild(std::make_unique<Sprite>());
    Sprite* leaf = middle->addChild(std::make_unique<Sprite>());
};

TEST(EventDispatcher, BubblesUpAndStopsAsAsked) {
    Tree tree;
    std::vector<std::string> log;
    // The tag is logged before extra runs, so a listener that stops the event still shows up. tag
    // and extra are captured by copy because the listener outlives this call.
    auto listen = [&](EventDispatcher* d, const std::string& tag, auto extra) {
        d->addEventListener("hit", [&log, tag, extra](Event& e) {
            log.push_back(tag);
            extra(e);
        });
    };
    auto none = [](Event&) {
    };
    listen(tree.leaf, "leaf", none);
    // stopPropagation ends the climb but not the current object: middle2 still runs, and root does
    // not. stopImmediatePropagation further down also cuts off middle2.
    listen(tree.middle, "middle1", [](Event& e) { e.stopPropagation(); });
    listen(tree.middle, "middle2", none);
    listen(&tree.root, "root", none);

    Event bubbling("hit", true);
    tree.leaf->dispatchEvent(bubbling);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf", "middle1", "middle2"}));

    log.clear();
    tree.middle->removeEventListeners("hit");
    listen(tree.middle, "middle1", [](Event& e) {
        e.stopImmediatePropagation();
        e.preventDefault();
    });
    listen(tree.middle, "middle2", none);
    Event again("hit", true);
    tree.leaf->dispatchEvent(again);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf", "middle1"}));
    EXPECT_TRUE(again.isDefaultPrevented());
    // The target stays the object that dispatched the event, even though a listener on its parent
    // handled it last.
    EXPECT_EQ(again.target(), tree.leaf);

    log.clear();
    tree.leaf->dispatchEventWith("hit", false);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf"}));
}

TEST(EventDispatcher, SameObjectAndMemberSubscribeOnceAndUnsubscribeByPair) {
    std::vector<std::string> log;
    Screen screen;
    screen.log = &log;
    screen.tag = "s";
    Sprite source;
    source.addEventListener("ping", &screen, &Screen::onEvent);
    // The same object and member are already subscribed, so this adds nothing; a single ping is
    // logged below.
    source.addEventListener("ping", &screen, &Screen::onEvent);
    source.addEventListener("changeScreen", &screen, &Screen::onNavigation);
    source.dispatchEventWith("ping");
    NavigationEvent nav("play");
    source.dispatchEvent(nav);
    EXPECT_EQ(log, (std::vector<std::string>{"s:ping", "s:nav:play"}));

    source.removeEventListener("ping", &screen, &Screen::onEvent);
    EXPECT_FALSE(source.hasEventListener("ping"));
    EXPECT_TRUE(source.hasEventListener("changeScreen"));
    // A plain event of the same type never reaches a member that wants the derived type.
    source.dispatchEventWith("changeScreen");
    // Still the two entries from before: the last dispatch added none.
    EXPECT_EQ(log.size(), 2U);
}

TEST(EventDispatcher, SubscriptionEndsWhenEitherSideIsDestroyed) {
    std::vector<std::string> log;
    Sprite source;
    {
        // The listener dies at the end of this block while the source lives on, and its
        // subscription must go with it.
        Screen screen;
        screen.log = &log;
        source.addEventListener("ping", &screen, &Screen::onEvent);
    }
    EXPECT_FALSE(source.hasEventListener("ping"));
    source.dispatchEventWith("ping");
    EXPECT_TRUE(log.empty());

    // Declared outside the block so that it outlives the source, the reverse of the case above.
    Screen survivor;
    survivor.log = &log;
    {
        Sprite shortLived;
        shortLived.addEventListener("ping", &survivor, &Screen::onEvent);
    }
    // Destroying the survivor afterwards must not touch the dead source (ASan checks this).
}

TEST(EventDispatcher, ListenersChangedMidDispatchFollowTheRules) {
    Sprite source;
    std::vector<std::string> log;
    ListenerId second = 0;
    // second is captured by reference because its id is assigned only after this listener is
    // registered. A removal takes effect within the running dispatch, while a listener added
    // during it waits for the next one. The second dispatch therefore logs "added" once, though
    // "first" has by then subscribed another copy.
    source.addEventListener("e", [&](Event&) {
        log.push_back("first");
        source.removeEventListener("e", second);
        source.addEventListener("e", [&](Event&) { log.push_back("added"); });
    });
    second = source.addEventListener("e", [&](Event&) { log.push_back("second"); });
    source.dispatchEventWith("e");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    source.dispatchEventWith("e");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcher, ThrowingListenerIsLoggedAndTheNextStillRuns) {
    Sprite source;
    int after = 0;
    source.addEventListener("e", [](Event&) { throw std::runtime_error("database locked"); });
    source.addEventListener("e", [&](Event&) { ++after; });
    // The exception must neither reach the code that dispatches nor keep the second listener from
    // running.
    EXPECT_NO_THROW(source.dispatchEventWith("e"));
    EXPECT_EQ(after, 1);
}

TEST(EventDispatcher, ListenerMayDestroyTheDispatchingObject) {
    Sprite root;
    auto* child = root.addChild(std::make_unique<Sprite>());
    int rootCalls = 0;
    // The pointer returned by removeChild is dropped at once, which destroys child while its own
    // dispatch is still running. After that neither its second listener nor the one on root may be
    // called, although the event bubbles.
    child->addEventListener("bye", [&](Event&) { root.removeChild(child); });
    child->addEventListener("bye", [&](Event&) { ADD_FAILURE() << "called on a destroyed object"; });
    root.addEventListener("bye", [&](Event&) { ++rootCalls; });
    child->dispatchEventWith("bye", true);
    EXPECT_EQ(root.numChildren(), 0);
    EXPECT_EQ(rootCalls, 0);
}

} // namespace
