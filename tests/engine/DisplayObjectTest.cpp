/*
 * Pins down the geometry of display objects and the bookkeeping of their containers. The geometry
 * tests set position, scale, rotation and pivot on a quad and compare bounds, size, converted
 * points and hit tests with values worked out by hand. The container tests follow ownership and
 * child order through removal and re-adding, then check which edits raise the revision counters of
 * the ancestors. Parents own their children, so the raw pointers kept here are valid only while
 * the child lives.
 */
#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/Quad.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

constexpr double PI = std::numbers::pi;

// One transform of a 100 x 50 quad placed at (10, 20), with the box it should fill in its parent's
// space. Rotation is in radians.
struct BoundsCase {
    double rotation;
    double scaleX;
    double scaleY;
    double pivotX;
    Rectangle expected;
};

class QuadBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(QuadBounds, InParentSpaceIncludeScaleRotationAndPivot) {
    const BoundsCase& c = GetParam();
    Sprite parent;
    auto* quad = parent.addChild(std::make_unique<Quad>(100, 50));
    quad->setPosition(10, 20);
    quad->setRotation(c.rotation);
    quad->setScaleX(c.scaleX);
    quad->setScaleY(c.scaleY);
    quad->setPivotX(c.pivotX);
    const Rectangle b = quad->getBounds(&parent);
    EXPECT_NEAR(b.x, c.expected.x, 1e-9);
    EXPECT_NEAR(b.y, c.expected.y, 1e-9);
    EXPECT_NEAR(b.width, c.expected.width, 1e-9);
    EXPECT_NEAR(b.height, c.expected.height, 1e-9);
    // The size is that of the box in the parent's space, not of the quad along its own sides: at a
    // quarter turn and scale 2 the quad is 200 long, yet its width is 100.
    EXPECT_NEAR(quad->width(), c.expected.width, 1e-9);
    EXPECT_NEAR(quad->height(), c.expected.height, 1e-9);
}

// The y axis points down, so a quarter turn takes (x, y) to (-y, x). At scale 2 the quad is 200 x
// 100, which turns into x from -100 to 0 and y from 0 to 200; adding (10, 20) gives {-90, 20, 100,
// 200}. With pivot 50 and a half turn, x runs from -50 to 50 and y from -50 to 0, hence {-40, -30,
// 100, 50}.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuadBounds,
    ::testing::Values(
        BoundsCase{0, 1, 1, 0, {10, 20, 100, 50}}, BoundsCase{0, 2, 1, 0, {10, 20, 200, 50}},
        BoundsCase{0, -1, 1, 0, {-90, 20, 100, 50}}, BoundsCase{PI / 2, 2, 2, 0, {-90, 20, 100, 200}},
        BoundsCase{PI, 1, 1, 50, {-40, -30, 100, 50}},
        BoundsCase{
            PI / 4, 1, 1, 0, {10 - 50 / std::sqrt(2.0), 20, 150 / std::sqrt(2.0), 150 / std::sqrt(2.0)}}));

TEST(DisplayObject, RotationIsNormalisedToHalfOpenPiRange) {
    // Pairs of the angle given and the angle read back. -PI comes back as PI because only the
    // upper end belongs to the range. 360 is taken as radians: 57 full turns come off and about
    // 1.858 is left.
    const std::pair<double, double> cases[] = {{0, 0},
                                               {PI, PI},
                                               {-PI, PI},
                                               {3 * PI / 2, -PI / 2},
                                               {-3 * PI / 2, PI / 2},
                                               {360, std::remainder(360, 2 * PI)},
                                               {4 * PI + 0.5, 0.5}};
    Quad quad(1, 1);
    for (const auto& [given, expected] : cases) {
        quad.setRotation(given);
        EXPECT_NEAR(quad.rotation(), expected, 1e-9) << given;
        EXPECT_GT(quad.rotation(), -PI);
        EXPECT_LE(quad.rotation(), PI);
    }
}

TEST(DisplayObject, SettingSizeChangesScaleWithoutCompounding) {
    Quad quad(100, 50);
    quad.setScaleY(2);
    quad.setWidth(300);
    // Setting the same width again must leave the scale at 300 / 100 = 3. Dividing by the current
    // width of 300 instead of the unscaled 100 would give 1.
    quad.setWidth(300);
    EXPECT_NEAR(quad.scaleX(), 3.0, 1e-9);
    EXPECT_NEAR(quad.scaleY(), 2.0, 1e-9);
    // The new height replaces the earlier vertical scale of 2: 25 / 50 = 0.5. The horizontal scale
    // is left alone.
    quad.setHeight(25);
    EXPECT_NEAR(quad.scaleY(), 0.5, 1e-9);
    EXPECT_NEAR(quad.width(), 300, 1e-9);
}

TEST(DisplayObject, LocalGlobalRoundTripAndHitTestThroughNestedTransforms) {
    Sprite root;
    auto* holder = root.addChild(std::make_unique<Sprite>());
    holder->setPosition(100, 50);
    holder->setScale(2);
    auto* quad = holder->addChild(std::make_unique<Quad>(10, 10));
    quad->setRotation(PI / 2);
    quad->setPivotX(5);
    quad->setPivotY(5);

    const Point global = quad->localToGlobal({10, 0});
    // (10, 0) lies 5 right of and 5 above the pivot; a quarter turn clockwise puts it 5 right and 5 below,
    // which the holder doubles.
    EXPECT_NEAR(global.x, 110, 1e-9);
    EXPECT_NEAR(global.y, 60, 1e-9);
    const Point back = quad->globalToLocal(global);
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    // The pivot lies at the holder's origin, so the quad covers -5 to 5 there and, doubled, 90 to
    // 110 by 40 to 60 in the root. The point at x 111 in the next check is just outside.
    EXPECT_EQ(root.hitTest({100, 50}), quad);
    EXPECT_EQ(root.hitTest({100 + 11, 50}), nullptr);
    // With its only leaf untouchable the search yields null; it does not fall back to the holder
    // or the root.
    quad->setTouchable(false);
    EXPECT_EQ(root.hitTest({100, 50}), nullptr);
    quad->setTouchable(true);
    quad->setAlpha(0); // transparent objects still take touches
    EXPECT_EQ(root.hitTest({100, 50}), quad);
    // Hiding an ancestor takes the whole branch out of hit testing, although the quad itself is
    // still visible and touchable.
    holder->setVisible(false);
    EXPECT_EQ(root.hitTest({100, 50}), nullptr);
}

TEST(DisplayObjectContainer, RemoveReturnsOwnershipAndAddMovesToTop) {
    Sprite parent;
    auto* a = parent.addChild(std::make_unique<Quad>(1, 1));
    auto* b = parent.addChild(std::make_unique<Quad>(1, 1));
    auto* c = parent.addChild(std::make_unique<Quad>(1, 1));
    // Removal hands the child back to the caller, so the object stays alive and the raw pointer a
    // can still be used below.
    std::unique_ptr<DisplayObject> kept = parent.removeChild(a);
    ASSERT_EQ(kept.get(), a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(parent.numChildren(), 2);
    EXPECT_EQ(parent.addChild(std::move(kept)), a);
    // Adding it again puts it last: the order is now b, c, a. Bringing b to the front then makes
    // it c, a, b.
    EXPECT_EQ(parent.getChildIndex(a), 2);
    parent.bringToFront(b);
    EXPECT_EQ(parent.getChildAt(0), c);
    EXPECT_EQ(parent.getChildAt(2), b);
    // An object that is not a child, and an index one past the last, both give null rather than an
    // error.
    EXPECT_EQ(parent.removeChild(&parent), nullptr);
    EXPECT_EQ(parent.getChildAt(3), nullptr);
}

TEST(DisplayObjectContainer, TreeRevisionCountsChangesOfChildrenBelowAndNoProperty) {
    Sprite root;
    auto* panel = root.addChild(std::make_unique<Sprite>());
    auto* row = panel->addChild(std::make_unique<Sprite>());
    auto* a = row->addChild(std::make_unique<Quad>(1, 1));
    auto* b = row->addChild(std::make_unique<Quad>(1, 1));
    auto* aside = root.addChild(std::make_unique<Sprite>());
    // The steps run in this order on the same row, so each starts from the children the previous
    // one left.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"add",
         [&] {
             row->addChild(std::make_unique<Quad>(1, 1));
         }},
        {"add at",
         [&] {
             row->addChildAt(std::make_unique<Quad>(1, 1), 0);
         }},
        {"reorder",
         [&] {
             row->setChildIndex(b, 0);
         }},
        {"bring to front",
         [&] {
             row->bringToFront(b);
         }},
        {"swap",
         [&] {
             row->swapChildren(a, b);
         }},
        {"sort",
         [&] {
             // The comparator ranks no child before another, yet the sort still has to count as a
             // change.
             row->sortChildren([](const DisplayObject&, const DisplayObject&) { return false; });
         }},
        {"remove",
         [&] {
             row->addChild(row->removeChild(a));
         }},
        {"remove all",
         [&] {
             // b must sit below index 2 at this point, because the property checks after the loop
             // still use it.
             row->removeChildren(2);
         }},
    };
    for (const auto& [name, change] : changes) {
        const std::uint64_t rootBefore = root.treeRevision();
        const std::uint64_t panelBefore = panel->treeRevision();
        const std::uint64_t rootShapeBefore = root.shapeRevision();
        // aside is a sibling of panel. Its counters must stay put, which shows that a change
        // travels up to the ancestors and not across to other branches.
        const std::uint64_t asideBefore = aside->treeRevision();
        const std::uint64_t asideShapeBefore = aside->shapeRevision();
        change();
        EXPECT_GT(root.treeRevision(), rootBefore) << name;
        EXPECT_GT(panel->treeRevision(), panelBefore) << name;
        EXPECT_GT(root.shapeRevision(), rootShapeBefore) << name;
        EXPECT_EQ(aside->treeRevision(), asideBefore) << name;
        EXPECT_EQ(aside->shapeRevision(), asideShapeBefore) << name;
    }
    // What a property shows is read where it is needed; changing one is no change of the tree.
    const std::uint64_t before = root.treeRevision();
    const std::uint64_t shapeBefore = root.shapeRevision();
    b->setPosition(5, 6);
    b->setAlpha(0.5);
    b->setVisible(false);
    b->setScale(2);
    row->setTouchable(false);
    EXPECT_EQ(root.treeRevision(), before);
    EXPECT_EQ(root.shapeRevision(), shapeBefore);
}

} // namespace
