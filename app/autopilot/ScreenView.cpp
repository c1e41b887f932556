#include "app/autopilot/ScreenView.h"

#include "engine/Button.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "engine/Matrix.h"
#include "engine/MovieClip.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "game/GameConstants.h"
#include "game/gameElements/Hero.h"
#include "game/gameElements/Item.h"
#include "game/gameElements/Obstacle.h"
#include "game/screens/InGame.h"
#include "game/screens/inGame/ConsumablesPanel.h"
#include "game/screens/inGame/FoodItemSteps.h"
#include "game/screens/inGame/ObstacleSteps.h"
#include "game/screens/welcome/StoreLooks.h"

#include <algorithm>
#include <cstdint>

namespace app::autopilot {

namespace {

// Faces of the controls, in the order of Control.
constexpr std::array<std::string_view, static_cast<std::size_t>(Control::COUNT)> FACES = {
    "welcome_playButton",  "welcome_leadboardButton",
    "storeButton",         "storeButtonNew",
    "welcome_exitButton",  "leadboard_backButton",
    "nextButton",          "prevButton",
    "unlockButton",        "selectButton",
    "startButton",         "yesExitGameButton",
    "noExitGameButton",    "gameOver_playAgainButton",
    "gameOver_mainButton", "gameOver_leadboardButton",
    "storeButton",         "storeButtonNew",
};

// A face counts once it is nearly opaque: a panel still fading in is not yet there for a player.
constexpr double SEEN_ALPHA = 0.9;

bool onScreen(const engine::Rectangle& r, double w, double h) {
    return r.right() > 0 && r.x < w && r.bottom() > 0 && r.y < h;
}

// What a picture is to the bot when it is drawn as an image.
enum class Picture : std::uint8_t { NONE, PIRATE };

// Everything the bot reads from a texture's name. It depends on the name alone, so it is worked out once
// and kept on the texture as its reader note instead of comparing names every frame. Packed into one word
// (bits 0-31 the faces, 33 a hero frame, 34-37 the picture, 38-61 the number, 63 set once read), so that
// reading it back costs a load and a few shifts. Items, obstacles and the consumables rows are read from
// their objects instead (ScreenView::readPlay, readRows).
class Note {
public:
    static Note of(const engine::Texture& texture);

    // Bit i: the face of control i.
    [[nodiscard]] std::uint32_t faces() const { return static_cast<std::uint32_t>(bits_); }
    // A frame of a pirate's flight, when a movie clip shows it.
    [[nodiscard]] bool heroFrame() const { return (bits_ >> 33 & 1U) != 0; }
    [[nodiscard]] Picture picture() const { return static_cast<Picture>(bits_ >> 34 & 0xFU); }
    // The pirate's place in the catalogue.
    [[nodiscard]] int number() const { return number_; }

private:
    static constexpr std::uint64_t KNOWN = 1ULL << 63;
    static constexpr int NUMBER_BITS = 24;
    static Note classify(std::string_view name);

    std::uint64_t bits_ = 0;
    int number_ = 0;
};
static_assert(FACES.size() <= 32, "the faces are a 32-bit mask");

Note Note::classify(std::string_view name) {
    std::uint64_t faces = 0;
    for (std::size_t i = 0; i < FACES.size(); ++i) {
        if (FACES[i] == name) {
            faces |= 1U << i;
        }
    }
    bool heroFrame = false;
    for (const game::CharacterRow& pirate : game::GameConstants::CHARACTERS_BUILT_IN) {
        if (!pirate.framePrefix.empty() && name.starts_with(pirate.framePrefix)) {
            heroFrame = true;
        }
    }
    Picture picture = Picture::NONE;
    int number = 0;
    for (std::size_t i = 0; i < game::GameConstants::CHARACTERS_BUILT_IN.size(); ++i) {
        // A locked pirate shows as its silhouette; a player still knows whose it is.
        const std::string_view still = game::GameConstants::CHARACTERS_BUILT_IN[i].stillTexture;
        std::string_view unlocked = name;
        if (unlocked.starts_with(game::StoreLooks::LOCKED_PREFIX)) {
            unlocked.remove_prefix(game::StoreLooks::LOCKED_PREFIX.size());
        }
        if (unlocked == still) {
            picture = Picture::PIRATE;
            number = static_cast<int>(i);
        }
    }
    Note note;
    note.bits_ = KNOWN | faces | static_cast<std::uint64_t>(heroFrame) << 33 |
                 static_cast<std::uint64_t>(picture) << 34;
    note.number_ = number;
    return note;
}

Note Note::of(const engine::Texture& texture) {
    if (const std::uint64_t packed = texture.readerNote(); (packed & KNOWN) != 0) {
        Note note;
        note.bits_ = packed;
        note.number_ = static_cast<int>(packed >> 38 & ((1U << NUMBER_BITS) - 1));
        return note;
    }
    const Note note = classify(texture.name());
    // A number too large to pack (no picture of the game has one) is simply read again next time.
    if (note.number_ >= 0 && note.number_ < (1 << NUMBER_BITS)) {
        texture.setReaderNote(note.bits_ | static_cast<std::uint64_t>(note.number_) << 38);
    }
    return note;
}

} // namespace

ScreenView::ScreenView() {
    items_.reserve(256);
    obstacles_.reserve(16);
    rows_.reserve(8);
    above_.reserve(32);
    nodes_.reserve(64);
    open_.reserve(32);
}

std::string_view ScreenView::textureOf(Control control) {
    return FACES[index(control)];
}

engine::Point ScreenView::centre(Control control) const {
    const engine::Rectangle& b = controls_[index(control)].bounds;
    return {b.x + b.width / 2, b.y + b.height / 2};
}

bool ScreenView::anyControl() const {
    return std::any_of(controls_.begin(), controls_.end(), [](const Shown& s) { return s.shown; });
}

void ScreenView::look(engine::Stage& stage, const game::InGame* run) {
    run_ = run;
    controls_ = {};
    heroShown_ = false;
    items_.clear();
    obstacles_.clear();
    rows_.clear();
    storePirate_ = {};
    width_ = stage.stageWidth();
    height_ = stage.stageHeight();
    if (const Walked now = walkedFrom(stage, run, walked_); !(now == walked_)) {
        walk(stage, now);
    }
    readKept();
    // A face under another screen is not there for the player: only what a tap on its centre reaches counts.
    for (Shown& control : controls_) {
        if (!control.shown) {
            continue;
        }
        const engine::Rectangle& b = control.bounds;
        const engine::DisplayObject* hit = stage.hitTestStage({b.x + b.width / 2, b.y + b.height / 2});
        while (hit != nullptr && hit != control.button) {
            hit = hit->parent();
        }
        control.shown = hit != nullptr;
    }
    std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.y < b.y; });
}

// The counts move on by every change inside an object, so the difference of the stage's and the run
// screen's stays the same while all the changes are inside the run screen (the unsigned arithmetic wraps
// around the same way both times). While no list of children in the run screen has changed, its children
// are the same objects, and the play's top, one of them, stands where it stood.
ScreenView::Walked ScreenView::walkedFrom(const engine::Stage& stage, const game::InGame* run,
                                          const Walked& last) {
    Walked walked{&stage, run};
    walked.outsideRun = stage.treeRevision();
    if (run == nullptr) {
        return walked;
    }
    walked.panel = run->consumablesContainer();
    walked.runOnStage = run->stage() == &stage;
    if (!walked.runOnStage) {
        return walked;
    }
    walked.outsideRun -= run->treeRevision();
    walked.runShape = run->shapeRevision();
    const bool sameList = last.run == run && last.runOnStage && last.runShape == walked.runShape;
    walked.playIndex = sameList ? last.playIndex : run->playIndex();
    for (int i = walked.playIndex; i < run->numChildren(); ++i) {
        walked.abovePlay += run->getChildAt(i)->treeRevision();
    }
    return walked;
}

void ScreenView::walk(const engine::Stage& stage, const Walked& from) {
    walked_ = from;
    nodes_.clear();
    keep(stage);
}

// Visibility and alpha are read every frame, so hidden and transparent objects are walked too: a panel shown
// later is already in the list. Plain images can be kept by their texture, since a new one moves the
// revision; a movie clip's frames do not, so every clip is kept and its texture read each frame.
void ScreenView::keep(const engine::DisplayObject& object) {
    switch (object.kind()) {
    case engine::DisplayKind::BUTTON:
        nodes_.push_back({&object, nodes_.size() + 1, Role::BUTTON});
        return;
    case engine::DisplayKind::MOVIE_CLIP:
        nodes_.push_back({&object, nodes_.size() + 1, Role::CLIP});
        return;
    case engine::DisplayKind::IMAGE: {
        const engine::Texture* texture = static_cast<const engine::Image&>(object).texture();
        if (texture != nullptr && Note::of(*texture).picture() != Picture::NONE) {
            nodes_.push_back({&object, nodes_.size() + 1, Role::PICTURE});
        }
        return;
    }
    case engine::DisplayKind::CONTAINER: {
        const auto& container = static_cast<const engine::DisplayObjectContainer&>(object);
        const std::size_t at = nodes_.size();
        Role role = Role::CONTAINER;
        int from = 0;
        if (run_ != nullptr && &container == run_) {
            // The play is read from the screen's lists; only what stands above it is walked.
            role = Role::PLAY;
            from = run_->playIndex();
        } else if (run_ != nullptr && &container == walked_.panel) {
            role = Role::ROWS;
        }
        nodes_.push_back({&object, 0, role});
        for (int i = from; i < container.numChildren(); ++i) {
            keep(*container.getChildAt(i));
        }
        if (role == Role::CONTAINER && nodes_.size() == at + 1) {
            // Nothing to read inside.
            nodes_.pop_back();
            return;
        }
        nodes_[at].end = nodes_.size();
        return;
    }
    case engine::DisplayKind::OBJECT:
    case engine::DisplayKind::QUAD:
        return;
    }
}

void ScreenView::readKept() {
    open_.clear();
    above_.clear();
    std::size_t i = 0;
    while (i < nodes_.size()) {
        while (!open_.empty() && open_.back().end <= i) {
            if (open_.back().moves) {
                above_.pop_back();
            }
            open_.pop_back();
        }
        const Node& node = nodes_[i];
        const engine::DisplayObject& object = *node.object;
        const double alpha = (open_.empty() ? 1.0 : open_.back().alpha) * object.alpha();
        if (!object.visible() || alpha <= 0.0) {
            i = node.end;
            continue;
        }
        switch (node.role) {
        case Role::BUTTON:
            readButton(object, alpha);
            break;
        case Role::CLIP:
        case Role::PICTURE:
            readImage(object);
            break;
        case Role::CONTAINER:
        case Role::PLAY:
        case Role::ROWS: {
            const engine::Matrix& matrix = object.transformationMatrix();
            const bool moves = !(matrix == engine::Matrix{});
            if (moves) {
                above_.push_back(&matrix);
            }
            if (node.role == Role::PLAY) {
                readPlay(*run_, alpha);
            } else if (node.role == Role::ROWS) {
                readRows(static_cast<const engine::DisplayObjectContainer&>(object), alpha);
            }
            open_.push_back({node.end, alpha, moves});
            break;
        }
        }
        ++i;
    }
}

void ScreenView::readButton(const engine::DisplayObject& object, double alpha) {
    const auto& button = static_cast<const engine::Button&>(object);
    if (button.upState() == nullptr || !button.touchable() || !button.enabled() || alpha < SEEN_ALPHA) {
        return;
    }
    const Note note = Note::of(*button.upState());
    // The game-over panel's store buttons share their faces with the menu's; both slots are filled and the
    // caller asks for the one its screen has. The later face in drawing order is the one on top.
    if (note.faces() != 0) {
        const engine::Rectangle b = button.getBounds(nullptr);
        for (std::size_t i = 0; i < FACES.size(); ++i) {
            if ((note.faces() >> i & 1U) != 0) {
                controls_[i] = {true, b, &button};
            }
        }
    }
}

void ScreenView::readImage(const engine::DisplayObject& object) {
    const auto& image = static_cast<const engine::Image&>(object);
    if (image.texture() == nullptr) {
        return;
    }
    const Note note = Note::of(*image.texture());
    if (note.heroFrame() && object.kind() == engine::DisplayKind::MOVIE_CLIP) {
        // The art's own size about its middle: the tilt widens the bounds, not the hero.
        const engine::Rectangle b = globalBounds(image);
        const double w = image.texture()->width() * image.scaleX();
        const double h = image.texture()->height() * image.scaleY();
        heroShown_ = true;
        hero_ = {b.x + (b.width - w) / 2, b.y + (b.height - h) / 2, w, h};
        return;
    }
    if (note.picture() == Picture::PIRATE) {
        storePirate_ =
            game::GameConstants::CHARACTERS_BUILT_IN[static_cast<std::size_t>(note.number())].stillTexture;
    }
}

// getBounds(nullptr) folds the transforms from the object up to the stage; skipping those that are the
// identity changes no bit of the result, so the fold runs over the few that move or scale.
engine::Rectangle ScreenView::globalBounds(const engine::Quad& quad) const {
    // Most of the play only moves: a fold of pure translations is the sum of their offsets, added in the
    // same order, and the rectangle's corners come out as transformRect makes them.
    auto moves = [](const engine::Matrix& m) {
        return m.a == 1.0 && m.b == 0.0 && m.c == 0.0 && m.d == 1.0;
    };
    const engine::Matrix& own = quad.transformationMatrix();
    bool translations = moves(own);
    for (std::size_t i = 0; translations && i < above_.size(); ++i) {
        translations = moves(*above_[i]);
    }
    if (translations) {
        return movedBounds(0.0 + own.tx, 0.0 + own.ty, quad);
    }
    engine::Matrix toStage = engine::Matrix{}.concat(own);
    for (std::size_t i = above_.size(); i-- > 0;) {
        toStage = toStage.concat(*above_[i]);
    }
    return toStage.transformRect({0.0, 0.0, quad.localWidth(), quad.localHeight()});
}

engine::Rectangle ScreenView::movedBounds(double tx, double ty, const engine::Quad& quad) const {
    for (std::size_t i = above_.size(); i-- > 0;) {
        tx = tx + above_[i]->tx;
        ty = ty + above_[i]->ty;
    }
    const double left = 0.0 + tx;
    const double top = 0.0 + ty;
    return {left, top, (quad.localWidth() + tx) - left, (quad.localHeight() + ty) - top};
}

namespace {

// The offset of an object that only moves (it neither turns nor scales) as Matrix::compose works it out, term
// for term; false when it does more than move.
bool offsetOf(const engine::DisplayObject& object, double& tx, double& ty) {
    if (object.rotation() != 0.0 || object.scaleX() != 1.0 || object.scaleY() != 1.0) {
        return false;
    }
    tx = object.x() - (object.scaleX() * object.pivotX() + 0.0 * object.pivotY());
    ty = object.y() - (0.0 * object.pivotX() + object.scaleY() * object.pivotY());
    return true;
}

} // namespace

engine::Rectangle ScreenView::boundsWithin(const engine::DisplayObject& holder, const engine::Quad& quad) {
    // Most of the play only moves under containers that only move: globalBounds' fold of offsets, from the
    // objects' own places, without making the matrices of what moves every frame.
    double holderX = 0;
    double holderY = 0;
    double quadX = 0;
    double quadY = 0;
    if (aboveOnlyMoves_ && offsetOf(holder, holderX, holderY) && offsetOf(quad, quadX, quadY)) {
        double tx = 0.0 + quadX;
        double ty = 0.0 + quadY;
        // A holder at the origin is the identity, which the fold leaves out.
        if (!(holderX == 0.0 && holderY == 0.0)) {
            tx = tx + holderX;
            ty = ty + holderY;
        }
        return movedBounds(tx, ty, quad);
    }
    const engine::Matrix& matrix = holder.transformationMatrix();
    const bool moves = !(matrix == engine::Matrix{});
    if (moves) {
        above_.push_back(&matrix);
    }
    const engine::Rectangle b = globalBounds(quad);
    if (moves) {
        above_.pop_back();
    }
    return b;
}

namespace {

bool drawn(const engine::DisplayObject& object, double& alpha) {
    alpha *= object.alpha();
    return object.visible() && alpha > 0.0;
}

} // namespace

void ScreenView::readPlay(const game::InGame& run, double alpha) {
    aboveOnlyMoves_ = true;
    for (const engine::Matrix* m : above_) {
        aboveOnlyMoves_ = aboveOnlyMoves_ && m->a == 1.0 && m->b == 0.0 && m->c == 0.0 && m->d == 1.0;
    }
    if (const game::Hero* hero = run.hero()) {
        double a = alpha;
        const engine::MovieClip* art = hero->heroArt();
        if (art != nullptr && drawn(*hero, a) && drawn(*art, a) && art->texture() != nullptr) {
            // The art's own size about its middle: the tilt widens the bounds, not the hero.
            const engine::Rectangle b = boundsWithin(*hero, *art);
            const double w = art->texture()->width() * art->scaleX();
            const double h = art->texture()->height() * art->scaleY();
            heroShown_ = true;
            hero_ = {b.x + (b.width - w) / 2, b.y + (b.height - h) / 2, w, h};
        }
    }
    // In the order they are drawn; those the pools hold wait hidden.
    for (const game::Item* item : run.items().made()) {
        double a = alpha;
        const engine::Image* image = item->image();
        if (image == nullptr || !drawn(*item, a) || !drawn(*image, a) || image->texture() == nullptr) {
            continue;
        }
        const engine::Rectangle b = boundsWithin(*item, *image);
        if (onScreen(b, width_, height_)) {
            items_.push_back({b, item->foodItemType(), item, item->kind()});
        }
    }
    // An obstacle that has hit shows its crash picture and can hit no more: it is left out.
    for (const game::Obstacle* obstacle : run.obstacles().made()) {
        double a = alpha;
        const engine::MovieClip* art = obstacle->art();
        if (art == nullptr || obstacle->alreadyHit() || !drawn(*obstacle, a) || !drawn(*art, a) ||
            art->texture() == nullptr) {
            continue;
        }
        const engine::Rectangle b = boundsWithin(*obstacle, *art);
        if (onScreen(b, width_, height_)) {
            obstacles_.push_back({b, obstacle->type(), obstacle, nullptr});
        }
    }
}

void ScreenView::readRows(const engine::DisplayObjectContainer& container, double alpha) {
    const auto& panel = static_cast<const game::ConsumablesPanel&>(container);
    for (int i = 0; i < game::ConsumablesPanel::ROWS; ++i) {
        if (panel.look(i) == game::ConsumablesPanel::Look::ENABLED) {
            const engine::Button& button = *panel.activateButton(i);
            double a = alpha;
            if (drawn(button, a) && button.touchable() && button.enabled() && a >= SEEN_ALPHA) {
                const engine::Rectangle b = button.getBounds(nullptr);
                rows_.push_back({b.y, true, b});
            }
            continue;
        }
        const engine::Image& image = panel.look(i) == game::ConsumablesPanel::Look::ACTIVE
                                         ? *panel.activeImage(i)
                                         : *panel.disabledImage(i);
        double a = alpha;
        if (drawn(image, a) && image.texture() != nullptr) {
            rows_.push_back({0, false, globalBounds(image)});
            rows_.back().y = rows_.back().bounds.y;
        }
    }
}

} // namespace app::autopilot
