#include "game/screens/inGame/FoodItemSteps.h"

#include "game/GameConstants.h"
#include "game/Sounds.h"
#include "game/gameElements/Item.h"
#include "game/screens/InGame.h"
#include "game/screens/inGame/ParticleSteps.h"
#include "game/screens/inGame/RunState.h"
#include "game/ui/HUD.h"

#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr int ITEMS_MIN = 50;
constexpr int ITEMS_MAX = 200;
constexpr double LEAVE_X = -80;
constexpr double COLLECT_DISTANCE_SQUARED = 5000;

int roundHalfUp(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

// A food type from one draw; a draw of exactly 0 would name no texture.
int foodType() {
    return std::max(1, static_cast<int>(std::ceil(RunState::r() * 5)));
}

} // namespace

FoodItemSteps::FoodItemSteps(InGame& screen)
    : screen_(screen), run_(screen.run()),
      itemsPool_(
          [this] {
              auto item = std::make_unique<Item>(foodType(), screen_.assets());
              item->setX(run_.W + 2 * item->width());
              return screen_.addToPlay(std::move(item));
          },
          [this](Item* item) { item->setX(run_.W + 100); }, ITEMS_MIN, ITEMS_MAX) {
    itemsToAnimate_.reserve(ITEMS_MAX);
}

void FoodItemSteps::resetPattern() {
    pattern_ = Pattern{};
}

int FoodItemSteps::randomRow() const {
    return static_cast<int>(std::floor(RunState::r() * (run_.bottom() - run_.top() + 1)) + run_.top());
}

void FoodItemSteps::setFoodItemsPattern() {
    Pattern& p = pattern_;
    if (p.patternChange > 0) {
        p.patternChange -= run_.playerSpeed * run_.elapsed;
        return;
    }
    if (RunState::r() < 0.7) {
        p.pattern = static_cast<int>(std::ceil(RunState::r() * 4));
    } else {
        p.pattern = 10 + static_cast<int>(std::ceil(RunState::r() * 3));
    }
    switch (p.pattern) {
    case 1:
        p.patternStep = 15;
        p.patternChange = RunState::r() * 500 + 500;
        break;
    case 2:
        p.patternStep = 40;
        p.patternOnce = true;
        p.patternChange = p.patternGap * RunState::r() * 3 + 5;
        break;
    case 3:
        p.patternStep = roundHalfUp(RunState::r() * 2 + 2) * 10;
        if (RunState::r() > 0.5) {
            p.patternDirection = -p.patternDirection;
        }
        p.patternChange = RunState::r() * 800 + 800;
        break;
    case 4:
        p.patternStep = roundHalfUp(RunState::r() * 3 + 2) * 50;
        p.patternChange = RunState::r() * 400 + 400;
        break;
    case 10:
    case 11:
    case 12:
    case 13:
        p.patternChange = 0;
        break;
    default:
        break;
    }
}

void FoodItemSteps::createFoodItemsPattern() {
    Pattern& p = pattern_;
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
    item->setFoodItemType(type);
    item->setPosition(run_.W + item->width(), y);
    itemsToAnimate_.push_back(item);
}

// The food type is drawn only for an item the pool could supply.
void FoodItemSteps::placeFood(double y) {
    if (Item* item = itemsPool_.checkOut()) {
        putInPlay(item, foodType(), y);
    }
}

void FoodItemSteps::reuseAndConfigureFoodItem() {
    Pattern& p = pattern_;
    const double top = run_.top();
    const double bottom = run_.bottom();
    switch (p.pattern) {
    case 1:
        if (RunState::r() > 0.9) {
            p.patternPosY = randomRow();
        }
        placeFood(p.patternPosY);
        break;
    case 2:
        if (p.patternOnce) {
            p.patternOnce = false;
            p.patternPosY = randomRow();
            p.patternLength = (RunState::r() * 0.4 + 0.4) * run_.H;
        }
        p.patternPosYstart = p.patternPosY;
        while (p.patternPosYstart + p.patternStep < p.patternPosY + p.patternLength &&
               p.patternPosYstart + p.patternStep < run_.H * 0.8) {
            placeFood(p.patternPosYstart);
            p.patternPosYstart += p.patternStep;
        }
        break;
    case 3:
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
        if (RunState::r() > 0.3) {
            p.patternPosY = randomRow();
            while (p.patternPosY + p.patternStep < bottom) {
                placeFood(p.patternPosY);
                p.patternPosY += roundHalfUp(RunState::r() * 100 + 100);
            }
        }
        break;
    case 10:
    case 11: {
        p.patternPosY = randomRow();
        if (Item* item = itemsPool_.checkOut()) {
            putInPlay(item, static_cast<int>(std::ceil(RunState::r() * 2)) + 5, p.patternPosY);
        }
        break;
    }
    case 12:
        p.patternPosY = randomRow();
        if (GameConstants::TODAY_DIAMOND_NUMBER < 10) {
            placeItem(GameConstants::ITEM_TYPE_DIAMOND, p.patternPosY);
        }
        break;
    case 13:
        if (const int event = GameConstants::checkForEvent(); event > 0) {
            placeItem(GameConstants::EVENTS[static_cast<std::size_t>(event - 1)].itemType, p.patternPosY);
        }
        break;
    default:
        break;
    }
}

void FoodItemSteps::animateFoodItems() {
    const double heroX = run_.heroX;
    const double heroY = run_.heroY;
    for (std::size_t i = 0; i < itemsToAnimate_.size();) {
        Item* item = itemsToAnimate_[i];
        if (run_.mushroom > 0 && item->foodItemType() <= GameConstants::ITEM_TYPE_5) {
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
        if (dx * dx + dy * dy < COLLECT_DISTANCE_SQUARED) {
            collect(*item);
            disposeItemTemporarily(i, item);
            continue;
        }
        ++i;
    }
}

void FoodItemSteps::collect(Item& item) {
    const auto& consumables = GameConstants::CONSUMABLES;
    const int value = consumables[2].attivato == 1 ? consumables[2].amount : GameConstants::coinPowerFactor;
    const int type = item.foodItemType();
    const int scoreBefore = run_.scoreItems;
    if (type <= GameConstants::ITEM_TYPE_5) {
        run_.scoreItems += value;
        Sounds::sndEat.play();
    } else if (type == GameConstants::ITEM_TYPE_COFFEE) {
        run_.scoreItems += value;
        run_.coffee =
            GameConstants::coffeePowerDuration + (consumables[0].attivato == 1 ? consumables[0].amount : 0);
        if (engine::ParticleSystem* trail = screen_.particleCoffee()) {
            trail->start(run_.coffee);
        }
        Sounds::sndCoffee.play();
    } else if (type == GameConstants::ITEM_TYPE_MUSHROOM) {
        run_.scoreItems += value;
        run_.mushroom =
            GameConstants::mushroomPowerDuration + (consumables[1].attivato == 1 ? consumables[1].amount : 0);
        if (engine::ParticleSystem* trail = screen_.particleMushroom()) {
            trail->start(run_.mushroom);
        }
        Sounds::sndMushroom.play();
    } else if (type == GameConstants::ITEM_TYPE_DIAMOND) {
        run_.diamondItems += 1;
        GameConstants::TODAY_DIAMOND_NUMBER += 1;
        screen_.hud()->setDiamondScore(GameConstants::TODAY_DIAMOND_NUMBER);
        Sounds::sndDiamond.play();
    } else if (type >= GameConstants::ITEM_TYPE_EVENT &&
               type <= GameConstants::ITEM_TYPE_DIAMOND + static_cast<int>(GameConstants::EVENTS.size())) {
        if (const int event = GameConstants::checkForEvent(); event > 0) {
            const EventRow& row = GameConstants::EVENTS[static_cast<std::size_t>(event - 1)];
            run_.scoreItems +=
                row.bonusMode == 1 ? GameConstants::eventBonus(row, RunState::r()) : row.minBonus;
            Sounds::sndDiamond.play();
        }
    }
    if (run_.scoreItems != scoreBefore) {
        screen_.hud()->setFoodScore(run_.scoreItems);
    }
    screen_.particles().createEatParticle(item);
}

void FoodItemSteps::disposeItemTemporarily(std::size_t index, Item* item) {
    itemsToAnimate_.erase(itemsToAnimate_.begin() + static_cast<std::ptrdiff_t>(index));
    item->setX(run_.W + 2 * item->width());
    itemsPool_.checkIn(item);
}

void FoodItemSteps::disposeAll() {
    for (Item* item : itemsToAnimate_) {
        item->setX(run_.W + 2 * item->width());
        itemsPool_.checkIn(item);
    }
    itemsToAnimate_.clear();
}

} // namespace game
