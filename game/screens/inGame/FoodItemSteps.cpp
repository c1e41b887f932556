/*
 * Lays out, moves and collects the items of a run. setFoodItemsPattern picks a pattern and how
 * long it lasts, createFoodItemsPattern waits for the gap between layings, and
 * reuseAndConfigureFoodItem turns the pattern into items taken from a pool. Those items stay in
 * itemsToAnimate_ until animateFoodItems finds them past the left edge or near the hero, and then
 * go back to the pool. Lengths are measured in distance flown, speed times elapsed time, so a
 * faster run meets the same spacing sooner. resetPattern must come before a run, as it also counts
 * the power-up types.
 */
#include "game/screens/inGame/FoodItemSteps.h"

#include "game/Assets.h"
#include "game/GameConstants.h"
#include "game/GameContext.h"
#include "game/Sounds.h"
#include "game/gameElements/Item.h"
#include "game/gameElements/ItemKinds.h"
#include "game/screens/inGame/ItemOutlines.h"
#include "game/screens/inGame/ParticleSteps.h"
#include "game/screens/inGame/RunScreen.h"
#include "game/screens/inGame/RunState.h"
#include "game/util/Rounding.h"

#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr int ITEMS_MIN = 50;
constexpr int ITEMS_MAX = 200;
constexpr double LEAVE_X = -80;
constexpr double COLLECT_DISTANCE_SQUARED = 5000;

// A food type from one draw; a draw of exactly 0 would name no texture.
int foodType(const GameContext& context) {
    // The ceiling gives 1 to 5: a draw of 0.5 makes 2.5, hence type 3.
    return std::max(1, static_cast<int>(std::ceil(context.random() * 5)));
}

} // namespace

// The order of the members matters: made_ must exist before the outlines and the pool's maker use
// it, and the outlines must join the play before the first item does.
FoodItemSteps::FoodItemSteps(RunScreen& screen)
    : screen_(screen), run_(screen.run()), context_(screen.context()),
      outlines_(screen_.addToPlay(std::make_unique<ItemOutlines>(context_, made_, run_.W, run_.H))),
      itemsPool_(
          [this] {
              const int type = foodType(context_);
              auto item = std::make_unique<Item>(type, run_.table.find(type), screen_.assets());
              item->setX(run_.W + 2 * item->width());
              made_.push_back(screen_.addToPlay(std::move(item)));
              return made_.back();
          },
          [this](Item* item) { item->setX(run_.W + 100); }, ITEMS_MIN, ITEMS_MAX) {
    // Room for the pool's upper limit is taken now, so that the lists need not grow during a run.
    itemsToAnimate_.reserve(ITEMS_MAX);
    made_.reserve(ITEMS_MAX);
}

// Puts the pattern back to its defaults, so the first 100 pixels fly with pattern 1. The count
// starts at 0 on construction; without counting here, every power-up draw would fall on the first
// type.
void FoodItemSteps::resetPattern() {
    pattern_ = Pattern{};
    powerUpTypeCount_ = 0;
    for (const ItemKindRow& row : run_.table.items) {
        powerUpTypeCount_ += row.timed != nullptr ? 1 : 0;
    }
}

// Adding 1 before the floor lets the bottom row come up too: with top 100 and bottom 600, the
// result runs from 100 to 600.
int FoodItemSteps::randomRow() const {
    return static_cast<int>(std::floor(context_.random() * (run_.bottom() - run_.top() + 1)) + run_.top());
}

void FoodItemSteps::setFoodItemsPattern() {
    Pattern& p = pattern_;
    // patternChange is the distance the present pattern still has to run; a new one is drawn only
    // once it is used up.
    if (p.patternChange > 0) {
        p.patternChange -= run_.playerSpeed * run_.elapsed;
        return;
    }
    // Seven draws in ten give a food pattern, 1 to 4, and the rest a special one, 11 to 13. A
    // second draw of exactly 0 gives 0 or 10: createFoodItemsPattern lays nothing for 0, and 10
    // shares the power-up case.
    if (context_.random() < 0.7) {
        p.pattern = static_cast<int>(std::ceil(context_.random() * 4));
    } else {
        p.pattern = 10 + static_cast<int>(std::ceil(context_.random() * 3));
    }
    switch (p.pattern) {
    case 1:
        p.patternStep = 15;
        p.patternChange = context_.random() * 500 + 500;
        break;
    case 2:
        p.patternStep = 40;
        // Makes the first laying choose the column's height and length; later columns of the same
        // pattern repeat them.
        p.patternOnce = true;
        p.patternChange = p.patternGap * context_.random() * 3 + 5;
        break;
    case 3:
        // The step is 20, 30 or 40 pixels.
        p.patternStep = roundHalfUp(context_.random() * 2 + 2) * 10;
        if (context_.random() > 0.5) {
            p.patternDirection = -p.patternDirection;
        }
        p.patternChange = context_.random() * 800 + 800;
        break;
    case 4:
        p.patternStep = roundHalfUp(context_.random() * 3 + 2) * 50;
        p.patternChange = context_.random() * 400 + 400;
        break;
    case 10:
    case 11:
    case 12:
    case 13:
        // No distance left, so the next call draws again; a special pattern lays its item only if
        // the gap has been flown by then.
        p.patternChange = 0;
        break;
    default:
        break;
    }
}

void FoodItemSteps::createFoodItemsPattern() {
    Pattern& p = pattern_;
    // The gap is tested before it grows, so the laying comes on the call after it fills. At 9.6
    // pixels a call and a gap of 30, four calls reach 38.4 and the fifth lays.
    if (p.patternGapCount < p.patternGap) {
        p.patternGapCount += run_.playerSpeed * run_.elapsed;
    } else if (p.pattern != 0) {
        p.patternGapCount = 0;
        reuseAndConfigureFoodItem();
    }
}

Item* FoodItemSteps::placeItem(int type, double y) {
    Item* item = itemsPool_.checkOut();
    if (item != nullptr) {
        putInPlay(item, type, y);
    }
    return item;
}

void FoodItemSteps::putInPlay(Item* item, int type, double y) {
    item->setFoodItemType(type, run_.table.find(type));
    item->setPosition(run_.W + item->width(), y);
    itemsToAnimate_.push_back(item);
}

// The food type is drawn only for an item the pool could supply.
void FoodItemSteps::placeFood(double y) {
    if (Item* item = itemsPool_.checkOut()) {
        putInPlay(item, foodType(context_), y);
    }
}

void FoodItemSteps::reuseAndConfigureFoodItem() {
    Pattern& p = pattern_;
    const double top = run_.top();
    const double bottom = run_.bottom();
    switch (p.pattern) {
    case 1:
        // One laying in ten moves to a new row; the others carry on the line.
        if (context_.random() > 0.9) {
            p.patternPosY = randomRow();
        }
        placeFood(p.patternPosY);
        break;
    case 2:
        if (p.patternOnce) {
            p.patternOnce = false;
            p.patternPosY = randomRow();
            p.patternLength = (context_.random() * 0.4 + 0.4) * run_.H;
        }
        p.patternPosYstart = p.patternPosY;
        // The column ends by its own length or at 0.8 of the screen's height, whichever comes
        // first. With H 768, a start at 100 and a length of 460.8, items stand from 100 to 500,
        // eleven in all.
        while (p.patternPosYstart + p.patternStep < p.patternPosY + p.patternLength &&
               p.patternPosYstart + p.patternStep < run_.H * 0.8) {
            placeFood(p.patternPosYstart);
            p.patternPosYstart += p.patternStep;
        }
        break;
    case 3:
        // Turning 50 pixels before the bottom leaves room for the largest step, 40. At the top the
        // turn comes only after passing it: with top 100, a row of 80 turns the line, is set to
        // 100 and lays nothing until the next laying.
        if (p.patternDirection == 1 && p.patternPosY > bottom - 50) {
            p.patternDirection = -1;
        } else if (p.patternDirection == -1 && p.patternPosY < top) {
            p.patternDirection = 1;
        }
        if (p.patternPosY >= top && p.patternPosY <= bottom) {
            placeFood(p.patternPosY);
            p.patternPosY += p.patternStep * p.patternDirection;
        } else {
            p.patternPosY = static_cast<int>(top);
        }
        break;
    case 4:
        if (context_.random() > 0.3) {
            p.patternPosY = randomRow();
            // patternStep is only the margin kept above the bottom here; the items stand 100 to
            // 200 pixels apart.
            while (p.patternPosY + p.patternStep < bottom) {
                placeFood(p.patternPosY);
                p.patternPosY += roundHalfUp(context_.random() * 100 + 100);
            }
        }
        break;
    case 10:
    case 11: {
        p.patternPosY = randomRow();
        if (Item* item = itemsPool_.checkOut()) {
            // One of the power-ups' items, even odds, one draw.
            const int n = static_cast<int>(std::ceil(context_.random() * powerUpTypeCount_));
            putInPlay(item, powerUpType(std::max(1, n)), p.patternPosY);
        }
        break;
    }
    case 12:
        p.patternPosY = randomRow();
        // The day's count rises on collecting, not on laying.
        if (context_.mission.TODAY_DIAMOND_NUMBER < 10) {
            placeItem(static_cast<int>(ItemKind::DIAMOND), p.patternPosY);
        }
        break;
    case 13:
        // The event is numbered from 1, and 0 or less means that none is current.
        if (const int event = context_.checkForEvent(); event > 0) {
            placeItem(context_.catalogues.EVENTS[static_cast<std::size_t>(event - 1)].itemType,
                      p.patternPosY);
        }
        break;
    default:
        break;
    }
}

void FoodItemSteps::animateFoodItems() {
    const double heroX = run_.heroX;
    const double heroY = run_.heroY;
    // The index moves on only for an item that stays: disposal erases the entry, and the next item
    // slides into the same place.
    for (std::size_t i = 0; i < itemsToAnimate_.size();) {
        Item* item = itemsToAnimate_[i];
        // Asked for each item: one eaten earlier in this pass may have just started the pull.
        if (item->kind() != nullptr && item->kind()->attracted &&
            run_.lasting(&TimedEffectRow::attractsItems)) {
            // A pulled item closes a fifth of its distance on each call, whatever the elapsed
            // time: 200 pixels become 160, then 128.
            item->setX(item->x() - (item->x() - heroX) * 0.2);
            item->setY(item->y() - (item->y() - heroY) * 0.2);
        } else {
            item->setX(item->x() - run_.playerSpeed * run_.elapsed);
        }
        if (item->x() < LEAVE_X) {
            disposeItemTemporarily(i, item);
            continue;
        }
        const double dx = item->x() - heroX;
        const double dy = item->y() - heroY;
        // Squares spare the root; the reach is about 70.7 pixels. An item 50 away on both axes
        // gives exactly 5000 and is not yet collected.
        if (dx * dx + dy * dy < COLLECT_DISTANCE_SQUARED) {
            // Collecting comes before disposal, which moves the item away from where it was eaten.
            collect(*item);
            disposeItemTemporarily(i, item);
            continue;
        }
        ++i;
    }
}

// What an item of the kind does when the hero reaches it: its coins, its power-up with the trail, the day's
// diamond or the promotion's bonus, and its sound.
void FoodItemSteps::collectKind(const ItemKindRow& kind, int type) {
    const ConsumableCatalogue& consumables = context_.catalogues.CONSUMABLES;
    const ConsumableRow& coin = consumables[ItemKinds::row(Consumable::COIN)];
    if (kind.coins) {
        run_.scoreItems += run_.isActive(Consumable::COIN) ? coin.amount : GameConstants::coinPowerFactor;
    }
    if (const TimedEffectRow* effect = kind.timed) {
        const double seconds = run_.start(*effect, consumables);
        if (engine::ParticleSystem* trail = screen_.trail(*effect)) {
            trail->start(seconds);
        }
    }
    if (kind.diamond) {
        run_.diamondItems += 1;
        context_.mission.TODAY_DIAMOND_NUMBER += 1;
        screen_.showDiamondScore(context_.mission.TODAY_DIAMOND_NUMBER);
    }
    if (kind.promotion) {
        // A promotion's item pays only while a promotion is current, and only items of its catalogue.
        const int event =
            type <= static_cast<int>(ItemKind::DIAMOND) + static_cast<int>(context_.catalogues.EVENTS.size())
                ? context_.checkForEvent()
                : 0;
        if (event <= 0) {
            // Leaving here also skips the sound.
            return;
        }
        const EventRow& row = context_.catalogues.EVENTS[static_cast<std::size_t>(event - 1)];
        run_.scoreItems +=
            row.bonusMode == 1 ? GameConstants::eventBonus(row, context_.random()) : row.minBonus;
    }
    (context_.media.sounds.*kind.sound).play();
}

// The n-th (from 1) item type that gives a power-up, in the table's order.
int FoodItemSteps::powerUpType(int n) const {
    for (const ItemKindRow& row : run_.table.items) {
        // The count goes down only on rows with a timed effect, because the test before it fails
        // for the others.
        if (row.timed != nullptr && --n == 0) {
            return static_cast<int>(row.kind);
        }
    }
    return 0;
}

void FoodItemSteps::collect(Item& item) {
    const ItemKindRow* kind = item.kind();
    const int scoreBefore = run_.scoreItems;
    if (kind != nullptr) {
        collectKind(*kind, item.foodItemType());
    }
    // The score display is touched only when the coins changed; the eating particles come for
    // every item.
    if (run_.scoreItems != scoreBefore) {
        screen_.showFoodScore(run_.scoreItems);
    }
    screen_.particles().createEatParticle(item);
}

void FoodItemSteps::disposeItemTemporarily(std::size_t index, Item* item) {
    itemsToAnimate_.erase(itemsToAnimate_.begin() + static_cast<std::ptrdiff_t>(index));
    // Parked beyond the right edge, since nothing here hides the item.
    item->setX(run_.W + 2 * item->width());
    itemsPool_.checkIn(item);
}

// Clears the list once at the end instead of erasing item by item; the vector keeps its capacity
// for the next run.
void FoodItemSteps::disposeAll() {
    for (Item* item : itemsToAnimate_) {
        item->setX(run_.W + 2 * item->width());
        itemsPool_.checkIn(item);
    }
    itemsToAnimate_.clear();
}

} // namespace game
