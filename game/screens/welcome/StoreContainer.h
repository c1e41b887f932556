#pragma once

#include "engine/Sprite.h"
#include "game/screens/welcome/MenuArt.h"

#include <string>

namespace engine {
class AssetManager;
class Button;
class Image;
class Quad;
class TextField;
} // namespace engine

namespace game {

struct CharacterRow;

// What the store shows for one pirate: the balance, the browse arrows, the pirate's picture, and either the
// select button or the unlock price (with the unlock button when the balance covers it). Rebuilt at every
// redraw; the menu wires the buttons.
class StoreContainer : public engine::Sprite {
public:
    struct Shown {
        int characterNumber = 0;
        int characterCount = 1;
        int credit = 0;
        bool firstView = false;
    };

    StoreContainer(const MenuArt& art, const CharacterRow& character, const Shown& shown, double stageWidth,
                   double stageHeight);
    ~StoreContainer() override;

    // After an unlock (the row already unlocked): the new balance, the select button in place of the unlock
    // button and the price, the pirate in its own colours and a short celebration.
    void showUnlocked(int credit);

    [[nodiscard]] engine::TextField* creditLabel() const { return creditLabel_; }
    [[nodiscard]] engine::TextField* creditValue() const { return creditValue_; }
    [[nodiscard]] engine::Image* picture() const { return picture_; }
    [[nodiscard]] engine::Image* newBadge() const { return newBadge_; }
    [[nodiscard]] engine::TextField* priceLabel() const { return priceLabel_; }
    [[nodiscard]] engine::TextField* priceValue() const { return priceValue_; }
    // Null unless the pirate is locked.
    [[nodiscard]] engine::Image* padlock() const { return padlock_; }
    // Null until an unlock.
    [[nodiscard]] engine::Sprite* celebration() const { return celebration_; }
    // Null when not offered for the pirate shown.
    [[nodiscard]] engine::Button* nextButton() const { return nextButton_; }
    [[nodiscard]] engine::Button* prevButton() const { return prevButton_; }
    [[nodiscard]] engine::Button* selectButton() const { return selectButton_; }
    [[nodiscard]] engine::Button* unlockButton() const { return unlockButton_; }
    [[nodiscard]] engine::Button* backButton() const { return backButton_; }

private:
    void addSelectButton();
    void addBackButton();
    // The pale place of an arrow not offered, from `edge` on, or ending at it.
    void addArrowOff(const std::string& name, double edge, bool endsAtEdge);
    [[nodiscard]] double actionY() const;

    MenuArt art_;
    // The row lives in the catalogue for as long as the application runs.
    const CharacterRow& character_;
    double W_;
    double H_;
    engine::Image* creditPlate_ = nullptr;
    engine::Image* pricePlate_ = nullptr;
    engine::TextField* creditLabel_ = nullptr;
    engine::TextField* creditValue_ = nullptr;
    engine::Image* picture_ = nullptr;
    engine::Image* newBadge_ = nullptr;
    engine::TextField* priceLabel_ = nullptr;
    engine::TextField* priceValue_ = nullptr;
    engine::Image* padlock_ = nullptr;
    engine::Sprite* celebration_ = nullptr;
    engine::Button* nextButton_ = nullptr;
    engine::Button* prevButton_ = nullptr;
    engine::Button* selectButton_ = nullptr;
    engine::Button* unlockButton_ = nullptr;
    engine::Button* backButton_ = nullptr;
};

} // namespace game
