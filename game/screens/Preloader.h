/*
 * Plays an intro paced by the clock alone, not by any loading. Adding the screen to the stage
 * builds its pictures once; initialize() then rewinds the run and starts the frame handler, which
 * fills the bar and launches the title's parts by elapsed time.
 */
#pragma once

#include "engine/Sprite.h"

#include <cstdint>
#include <memory>

namespace engine {
class Button;
class Image;
class ProgressBar;
class Quad;
class TextField;
class Tween;
} // namespace engine

namespace game {

class GameContext;

// The timed title intro: four seconds of the title flying in over a filling bar, then the main menu.
class Preloader : public engine::Sprite {
public:
    // In milliseconds: 1000 elapsed sets the bar to 1000 / 4000 * 100 = 25.
    static constexpr double preloaderDuration = 4000;

    explicit Preloader(GameContext& context);
    ~Preloader() override;

    // Call only once on the stage, since it reads the stage height and the children built there.
    void initialize();
    // Stops the frame handler and all sounds but keeps the children for the next initialize().
    void disposeTemporarily();

    [[nodiscard]] engine::ProgressBar* progressBar() const { return progressBar_; }
    [[nodiscard]] engine::Image* titleWordLeft() const { return wordLeft_; }
    [[nodiscard]] engine::Image* titleWordRight() const { return wordRight_; }
    [[nodiscard]] engine::Image* star() const { return star_; }
    [[nodiscard]] engine::Image* hero() const { return hero_; }

private:
    GameContext& context_;
    void onAddedToStage(engine::Event& event);
    void floatingAnimation(engine::Event& event);
    void onTollerbyBtnClick(engine::Event& event);

    engine::Image* background_ = nullptr;
    engine::Image* light_ = nullptr;
    engine::Image* hero_ = nullptr;
    engine::Image* wordLeft_ = nullptr;
    engine::Image* wordRight_ = nullptr;
    engine::Image* star_ = nullptr;
    engine::Button* logo_ = nullptr;
    // Stays null when the context has no renderer.
    engine::Image* barFrame_ = nullptr;
    engine::ProgressBar* progressBar_ = nullptr;
    engine::Quad* barGloss_ = nullptr;
    engine::TextField* loadingText_ = nullptr;
    std::unique_ptr<engine::Tween> starTween_;
    std::int64_t startTime_ = 0;
    // These flags let each part start once per run, after 500, 1000 and 2000 ms.
    bool leftStarted_ = false;
    bool rightStarted_ = false;
    bool starStarted_ = false;
};

} // namespace game
