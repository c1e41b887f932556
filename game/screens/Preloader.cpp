#include "game/screens/Preloader.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "engine/Tween.h"
#include "engine/ui/ProgressBar.h"
#include "game/Assets.h"
#include "game/GameContext.h"
#include "game/Reports.h"
#include "game/Sounds.h"
#include "game/events/NavigationEvent.h"
#include "game/ui/Backdrop.h"
#include "game/ui/RoundedPlate.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// How far the loading panel reaches past the bar, in reference pixels: its caption stands above the bar.
constexpr double LOADING_PANEL_SIDE = 16;
constexpr double LOADING_PANEL_TOP = 34;
constexpr double LOADING_PANEL_BOTTOM = 12;
constexpr double GLOSS_ALPHA = 0.4;

std::unique_ptr<engine::Image> scaledImage(GameContext& context, const std::string& name, double scale) {
    // Made once at the size it is drawn at, so that no frame stretches it.
    return std::make_unique<engine::Image>(context.media.preloaderAssets.getScaled(name, scale, scale));
}

// The title (two words either side of the hero) at the screen's scale, or smaller where a narrow screen
// would cut its longer word off: it keeps 10 pixels from either edge.
double titleScale(GameContext& context, double screenWidth) {
    PreloaderAssets& pictures = context.media.preloaderAssets;
    const double hero = pictures.getTexture("titleHero")->width();
    const double word = std::max(pictures.getTexture("titleWordLeft")->width(),
                                 pictures.getTexture("titleWordRight")->width());
    return std::min(context.screen.scale.SCALE_X, (screenWidth / 2 - 10) / (hero / 2 + word));
}

} // namespace

Preloader::Preloader(GameContext& context) : context_(context) {
    setVisible(false);
    context_.media.sounds.stopAll();
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &Preloader::onAddedToStage);
}

Preloader::~Preloader() = default;

void Preloader::onAddedToStage(engine::Event&) {
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Preloader::onAddedToStage);
    sendReport(context_, "INIT_PRELOADER");

    const double W = context_.screen.fullScreenWidth;
    const double H = stage()->stageHeight();

    const double cover = Backdrop::coverScale(W, H);
    background_ = addChild(
        Backdrop::image(context_.media.preloaderAssets.getScaled("BgPreloader", cover, cover), W, H));

    light_ = addChild(scaledImage(context_, "luce", context_.screen.scale.SCALE_X));
    light_->setPosition(W / 2 - light_->width() / 2, H / 2 - light_->height() / 2);

    const double title = titleScale(context_, W);
    hero_ = addChild(scaledImage(context_, "titleHero", title));
    hero_->setPosition(W / 2 - hero_->width() / 2, H / 2);

    wordLeft_ = addChild(scaledImage(context_, "titleWordLeft", title));
    wordLeft_->setPosition(-wordLeft_->width(), H / 2 - wordLeft_->height() / 2);
    wordRight_ = addChild(scaledImage(context_, "titleWordRight", title));
    wordRight_->setPosition(W, H / 2 - wordRight_->height() / 2);

    star_ = addChild(scaledImage(context_, "bgPreloaderStella", context_.screen.scale.SCALE_X));
    star_->setPosition(W - star_->width(), H - star_->height());
    star_->setVisible(false);

    // The maker's sign stands under the title's ribbon, so it grows and shrinks with the title.
    auto logo = std::make_unique<engine::Button>(context_.media.preloaderAssets.getTexture("tollerbyButton"));
    logo->setScale(title);
    logo->setPosition(W / 2 - logo->width() / 2 - 15, H / 2 - 6);
    logo->addEventListener(engine::Event::TRIGGERED, this, &Preloader::onTollerbyBtnClick);
    logo_ = addChild(std::move(logo));

    // The bar and its text are sized for the reference screen and grow with it.
    const double scale = context_.screen.scale.SCALE_X;
    auto bar = std::make_unique<engine::ProgressBar>(150 * scale, 20 * scale);
    bar->setMinimum(0);
    bar->setMaximum(100);
    bar->setPosition(W / 2 - 75 * scale, H * 4 / 5);
    // The bar and its caption stand together on one of the panels' plates, drawn at its shown size: a
    // loading panel of the art's own, not a bare strip under the title.
    if (context_.renderer != nullptr) {
        const double side = LOADING_PANEL_SIDE * scale;
        const double top = LOADING_PANEL_TOP * scale;
        const double bottom = LOADING_PANEL_BOTTOM * scale;
        auto panel = std::make_unique<Plate>(*context_.renderer, 150 * scale + 2 * side,
                                             top + 20 * scale + bottom, 1, scale);
        panel->setPosition(std::round(bar->x() - side), std::round(bar->y() - top));
        panel->setTouchable(false);
        barFrame_ = addChild(std::move(panel));
    }
    // A gloss over the top of the fill, as the buttons have: it grows with the bar, by its scale alone.
    const double border = bar->look().borderWidth;
    auto gloss = std::make_unique<engine::Quad>(
        bar->barWidth() - 2 * border - 2, std::max(1.0, std::round((bar->barHeight() - 2 * border) * 0.4)),
        0xFFFFFF);
    gloss->setAlpha(GLOSS_ALPHA);
    gloss->setPosition(bar->x() + border + 1, bar->y() + border + 1);
    gloss->setScaleX(0);
    gloss->setTouchable(false);
    progressBar_ = addChild(std::move(bar));
    barGloss_ = addChild(std::move(gloss));

    const double boxWidth = 0.8 * W;
    const double boxHeight = 60 * scale;
    auto text = std::make_unique<engine::TextField>(boxWidth, boxHeight, "LOADING.....", "Verdana",
                                                    15 * scale, 0xFFFFFF, true);
    text->setPosition(W / 2 - boxWidth / 2, progressBar_->y() - boxHeight * 3 / 4);
    loadingText_ = addChild(std::move(text));
}

void Preloader::initialize() {
    disposeTemporarily();
    setVisible(true);
    startTime_ = context_.services.clock->nowMs();
    leftStarted_ = rightStarted_ = starStarted_ = false;

    const double W = context_.screen.fullScreenWidth;
    const double H = stage()->stageHeight();
    progressBar_->setVisible(true);
    progressBar_->setValue(0);
    barGloss_->setScaleX(0);
    light_->setPosition(W / 2 - light_->width() / 2, H / 2 - light_->height() / 2);
    hero_->setPosition(W / 2 - hero_->width() / 2, H / 2);
    star_->setVisible(false);
    star_->setPosition(W - star_->width(), H - star_->height());
    star_->setRotation(0);
    starTween_ = std::make_unique<engine::Tween>(star_, 8.0, engine::Transitions::EASE_OUT);
    starTween_->animate(engine::TweenProperty::ROTATION, 360);

    addEventListener(engine::Event::ENTER_FRAME, this, &Preloader::floatingAnimation);
}

void Preloader::disposeTemporarily() {
    setVisible(false);
    removeEventListener(engine::Event::ENTER_FRAME, this, &Preloader::floatingAnimation);
    context_.media.sounds.stopAll();
}

void Preloader::floatingAnimation(engine::Event&) {
    const std::int64_t nowMs = context_.services.clock->nowMs();
    const double t = static_cast<double>(nowMs - startTime_);
    const double c = std::cos(static_cast<double>(nowMs) * 0.002) * 25;
    const double W = context_.screen.fullScreenWidth;
    const double H = stage()->stageHeight();

    progressBar_->setValue(t / preloaderDuration * 100);
    barGloss_->setScaleX(progressBar_->ratio());

    if (t > 500 && !leftStarted_) {
        leftStarted_ = true;
        wordLeft_->setX(-wordLeft_->width());
        stage()->juggler().tween(
            wordLeft_, 1.0, {{engine::TweenProperty::X, W / 2 - hero_->width() / 2 - wordLeft_->width()}},
            engine::Transitions::EASE_OUT);
    }
    if (t > 1000 && !rightStarted_) {
        rightStarted_ = true;
        wordRight_->setX(W);
        stage()->juggler().tween(wordRight_, 1.0, {{engine::TweenProperty::X, W / 2 + hero_->width() / 2}},
                                 engine::Transitions::EASE_OUT);
    }
    for (engine::Image* image : {wordLeft_, wordRight_, hero_}) {
        image->setY(H / 2 - image->height() / 2 + c);
    }
    if (t > 2000 && !starStarted_) {
        starStarted_ = true;
        star_->setVisible(true);
        stage()->juggler().add(starTween_.get());
    }
    if (t > preloaderDuration) {
        navigate(*this, Destination::WELCOME);
    }
}

void Preloader::onTollerbyBtnClick(engine::Event&) {
    context_.services.browser->openUrl(context_.services.settings->makerPageUrl);
}

} // namespace game
