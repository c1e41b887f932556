/*
 * Drives tweens, delayed calls and a small probe class with time steps chosen by hand and compares
 * the outcome with values worked out beforehand. Some tests advance a Tween directly; the rest put
 * objects into a Juggler, whose single advanceTime moves what it holds. Between steps the tests
 * destroy targets, remove objects or change the juggler from inside a callback, then look at what
 * is still held.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/DelayedCall.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

TEST(Tween, LinearAndEaseOutValuesAlongTheWay) {
    struct Case {
        Transition transition;
        double at;
        double expected;
    };
    // With a duration of 1.0, the time is also the fraction done. The easing curves are cubic:
    // ease-out at 0.25 leaves 0.75 cubed, 0.421875, of the way to go, and ease-in at 0.5 has
    // covered 0.5 cubed, 12.5 of 100.
    const Case cases[] = {{Transitions::LINEAR, 0.25, 25},
                          {Transitions::LINEAR, 1.0, 100},
                          {Transitions::EASE_OUT, 0.5, 100 * (1 - 0.125)},
                          {Transitions::EASE_OUT, 0.25, 100 * (1 - 0.421875)},
                          {Transitions::EASE_IN, 0.5, 12.5}};
    for (const Case& c : cases) {
        Quad quad(1, 1);
        Tween tween(&quad, 1.0, c.transition);
        tween.animate(TweenProperty::X, 100);
        tween.advanceTime(c.at);
        EXPECT_NEAR(quad.x(), c.expected, 1e-9) << c.at;
    }
}

TEST(Tween, DelayCompletesOnceAndResetReuses) {
    Quad quad(1, 1);
    quad.setAlpha(1);
    Juggler juggler;
    int completions = 0;
    Tween tween(&quad, 2.0);
    // The delay comes on top of the 2 s: nothing moves until 1 s, alpha is 0.5 at 2 s, and the
    // fade ends at 3 s.
    tween.fadeTo(0).setDelay(1).setOnComplete([&] { ++completions; });
    juggler.add(&tween);
    juggler.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(quad.alpha(), 1.0);
    juggler.advanceTime(1.0);
    EXPECT_NEAR(quad.alpha(), 0.5, 1e-9);
    juggler.advanceTime(5.0);
    juggler.advanceTime(5.0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween.isComplete());
    EXPECT_FALSE(juggler.contains(&tween));

    // The finished tween has left the juggler, so it must be added again. A total of 2 also shows
    // that the first callback did not run beside the new one, which would give 3.
    tween.reset(&quad, 1.0);
    tween.fadeTo(1).setOnComplete([&] { ++completions; });
    juggler.add(&tween);
    juggler.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(quad.alpha(), 1.0);
    EXPECT_EQ(completions, 2);
}

TEST(Tween, RotationToManyTurnsSpinsThroughThem) {
    Quad star(1, 1);
    Tween tween(&star, 8.0, Transitions::EASE_OUT);
    tween.animate(TweenProperty::ROTATION, 360);
    double turned = 0;
    double last = 0;
    for (int frame = 0; frame < 800; ++frame) {
        tween.advanceTime(0.01);
        double step = star.rotation() - last;
        // Bringing the difference into half a turn either way makes the sum independent of where
        // rotation() wraps. This needs steps shorter than pi; the steepest, the first, is about
        // 1.35 radians.
        step = std::remainder(step, 2 * std::numbers::pi);
        turned += step;
        last = star.rotation();
    }
    EXPECT_NEAR(turned, 360, 1e-6);
}

TEST(Tween, DestroyedTargetEndsTheTween) {
    Juggler juggler;
    auto quad = std::make_unique<Quad>(1, 1);
    Tween* tween = juggler.tween(quad.get(), 1.0, {{TweenProperty::X, 10}});
    juggler.advanceTime(0.5);
    EXPECT_TRUE(juggler.containsTweens(quad.get()));
    quad.reset();
    juggler.advanceTime(0.1);
    EXPECT_EQ(juggler.numObjects(), 0);
    (void)tween;
}

TEST(Juggler, RemoveTweensTakesEveryTweenOfTheTarget) {
    Juggler juggler;
    Quad a(1, 1), b(1, 1);
    for (int i = 0; i < 3; ++i) {
        juggler.tween(&a, 1.0, {{TweenProperty::X, 10.0 * i}});
    }
    juggler.tween(&b, 1.0, {{TweenProperty::Y, 5}});
    juggler.removeTweens(&a);
    EXPECT_FALSE(juggler.containsTweens(&a));
    EXPECT_TRUE(juggler.containsTweens(&b));
    EXPECT_EQ(juggler.numObjects(), 1);
    juggler.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(a.x(), 0);
    EXPECT_DOUBLE_EQ(b.y(), 5);
}

// Counts its advances and can act on its juggler mid-pass.
class Probe : public IAnimatable {
public:
    int advances = 0;
    std::function<void()> onAdvance;
    void advanceTime(double) override {
        ++advances;
        if (onAdvance) {
            onAdvance();
        }
    }
};

TEST(Juggler, AddAndRemoveDuringAPassTakeEffectSafely) {
    Juggler juggler;
    Probe first, second, late;
    juggler.add(&first);
    juggler.add(&second);
    juggler.add(&first); // held once
    first.onAdvance = [&] {
        // The second probe is still ahead in this pass and must be skipped, while the late one has
        // to wait for the next pass.
        juggler.remove(&second);
        juggler.add(&late);
    };
    juggler.advanceTime(0.1);
    EXPECT_EQ(first.advances, 1);
    EXPECT_EQ(second.advances, 0);
    EXPECT_EQ(late.advances, 0);
    first.onAdvance = nullptr;
    juggler.advanceTime(0.1);
    EXPECT_EQ(late.advances, 1);
    EXPECT_EQ(first.advances, 2);
}

TEST(Juggler, DestroyedAnimatableLeavesItsJuggler) {
    Juggler juggler;
    {
        Probe probe;
        juggler.add(&probe);
        EXPECT_EQ(juggler.numObjects(), 1);
    }
    EXPECT_EQ(juggler.numObjects(), 0);
    juggler.advanceTime(0.1); // ASan would catch a dangling pointer here

    auto owned = std::make_unique<Probe>();
    Probe* raw = juggler.add(std::move(owned));
    // The callback is stored in the probe that purge lets go of, so both must outlive the call.
    raw->onAdvance = [&] {
        juggler.purge();
    };
    juggler.advanceTime(0.1); // purge during its own advance must not free it under itself
    EXPECT_EQ(juggler.numObjects(), 0);
}

TEST(Juggler, DelayedCallFiresAfterItsDelay) {
    Juggler juggler;
    std::vector<double> firedAt;
    juggler.delayCall([&] { firedAt.push_back(juggler.elapsedTime()); }, 0.5);
    for (int i = 0; i < 10; ++i) {
        juggler.advanceTime(0.1);
    }
    ASSERT_EQ(firedAt.size(), 1U);
    EXPECT_NEAR(firedAt[0], 0.5, 1e-9);
    EXPECT_EQ(juggler.numObjects(), 0);

    DelayedCall repeating([&] { firedAt.push_back(0); }, 0.2);
    repeating.setRepeatCount(3);
    juggler.add(&repeating);
    // One step of 1.0 s spans five intervals of 0.2 s, yet the count stops it at three, which join
    // the one entry already there.
    juggler.advanceTime(1.0);
    EXPECT_EQ(firedAt.size(), 4U);
    EXPECT_TRUE(repeating.isComplete());
}

} // namespace
