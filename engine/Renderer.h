#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/BlendMode.h"
#include "engine/Matrix.h"
#include "engine/Rectangle.h"
#include "engine/StillCopies.h"
#include "engine/TurnedPictures.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
union SDL_Event;

namespace engine {

class DisplayObject;
class Stage;
class Texture;

// Draws the display tree through an SDL_Renderer (not owned). The global transform maps stage pixels to
// window pixels (uniform scale plus an offset, for letterboxing). Textures register here so that a device
// reset rebuilds them all.
class Renderer {
public:
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const;
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    [[nodiscard]] SDL_Renderer* sdl() const { return renderer_; }
    [[nodiscard]] bool isHardwareAccelerated() const;
    // SDL's software renderer: pictures are blended by the CPU.
    [[nodiscard]] bool isSoftware() const { return software_; }

    void setGlobalTransform(double scale, double offsetX, double offsetY);
    [[nodiscard]] double globalScale() const { return globalScale_; }
    // Window pixels per stage pixel, including SDL's own render scale.
    [[nodiscard]] double contentScale() const;
    // Window pixels per local pixel of the object being drawn (its own and its parents' scale included):
    // text renders at this density, so that it is drawn at its own size.
    [[nodiscard]] double localPixelScale() const;

    // Clears to the stage colour and draws the stage, then each of `above` that is not null in its own
    // transform (the runtime's splash, the house ad's card: what is drawn over the whole game), all as one
    // frame, so that what covers the game spares drawing what it hides; presenting is the caller's.
    void render(Stage& stage, std::initializer_list<DisplayObject*> above = {});

    // A copy of the current render target as RGBA32; null on failure.
    [[nodiscard]] SurfacePtr readPixels() const;
    bool savePng(const std::string& path) const;

    // Feed every SDL event through here; render-target and device resets rebuild all textures.
    void handleEvent(const SDL_Event& event);
    void recreateTextures();

    // Pictures asked for at a fixed scale are then kept at their file's size and stretched by every draw, as
    // the game drew its sky before it made them at their drawn size; only the frame benchmark's comparison
    // turns this on, before the pictures load.
    void setStretchEveryFrame(bool stretch) { stretchEveryFrame_ = stretch; }
    [[nodiscard]] bool stretchEveryFrame() const { return stretchEveryFrame_; }

    // Whether pictures drawn turned or stretched the same way frame after frame are made into copies of
    // their own (see StillCopies); on by default in the software renderer. The frame benchmark turns it off
    // to measure a run in flight, where the hero turns from frame to frame, from a frame held still.
    void setStillCopies(bool on) { stillCopiesOn_ = on; }
    // Whether the software renderer turns pictures by its own loop (see TurnedPictures) rather than SDL's;
    // on by default. The frame benchmark turns it off, as it replays the frame's calls to SDL.
    void setOwnTurns(bool on) { ownTurnsOn_ = on; }
    // Whether a frame is first surveyed for the solid copies in it (a panel's middle), so that what they
    // will cover is not drawn under them (see render). On by default.
    void setOcclusion(bool on) { occlusionOn_ = on; }

    // Statistics of the last render call.
    [[nodiscard]] int drawCount() const { return drawCount_; }
    [[nodiscard]] int culledCount() const { return culledCount_; }
    // Draws (or a picture's spans) left out as a later solid copy covers them whole.
    [[nodiscard]] int coveredCount() const { return coveredCount_; }
    // Whether the last frame was drawn from the picture of its draws held still up to its last veil.
    [[nodiscard]] bool drewHeld() const { return held_ == Held::REUSE; }
    // Veils blended once with the veil under them (see drawVeil).
    [[nodiscard]] int mergedVeilCount() const { return mergedVeilCount_; }
    // Pictures drawn from their still copies.
    [[nodiscard]] int stillCopyCount() const { return stillCopyCount_; }
    // Pictures drawn turned (not those turned so little that they are drawn upright).
    [[nodiscard]] int turnedCount() const { return turnedCount_; }
    // Upright copies kept for turning pictures (see TurnedPictures).
    [[nodiscard]] std::size_t turnedUprightCount() const { return turned_.uprightCount(); }

    // --- Used by display objects while they render. ---
    // Enters a child: its transform and blend mode combine with the current ones.
    void pushState(const Matrix& childTransform, BlendMode mode);
    void popState();
    [[nodiscard]] const Matrix& matrix() const { return states_[depth_].matrix; }
    [[nodiscard]] BlendMode blendMode() const { return states_[depth_].blendMode; }
    // Whether a local rectangle under the current transform can touch the viewport.
    [[nodiscard]] bool isOnScreen(const Rectangle& local) const;
    void drawQuad(double width, double height, std::uint32_t color, double alpha);
    // Draws the texture stretched over the local rectangle (0, 0, width, height).
    void drawTexture(const Texture& texture, double width, double height, std::uint32_t tint, double alpha);
    // Triangles in window pixels with the texture's root (or untextured when null).
    void drawGeometry(const Texture* texture, const SDL_Vertex* vertices, int numVertices, const int* indices,
                      int numIndices, BlendMode mode);

    void registerTexture(Texture* texture);
    void unregisterTexture(Texture* texture);
    // An SDL texture about to be destroyed: what was made from it goes too.
    void forgetSdlTexture(const SDL_Texture* texture);

private:
    struct State {
        Matrix matrix;
        BlendMode blendMode = BlendMode::NORMAL;
    };

    // A translucent fill of a large rectangle, drawn as copies of a strip of its colour without an alpha
    // channel, blended at the fill's alpha: SDL blends such a copy about three times as fast as it fills a
    // rectangle blended, which is what a dimmed screen costs. The veil waits for the draws after it: those
    // that replace their pixels outright (a panel's solid middle) are drawn at once and leave holes in it,
    // and the veil is blended around them before the first draw that is not such a copy. False when the
    // strip cannot be made.
    //
    // Two veils over the same rectangle (the house ad's over the game over's), the same in this frame as in
    // the last, are blended once where nothing is drawn between them: as one veil of the colour and alpha
    // the two make together, within a level of a channel of the two blended in turn.
    bool drawVeil(const SDL_FRect& rect, SDL_Color color);
    void settleVeil();
    // The veil's strips over a rectangle of whole pixels, less what later copies cover.
    void blendVeil(const SDL_Rect& rect, int veil, std::uint8_t alpha);
    // The strip of a colour (0xRRGGBB), made if need be; -1 when it cannot be.
    int veilStrip(std::uint32_t color);
    // Whole pixels of the target a fill covers, as SDL takes them (cut down).
    [[nodiscard]] SDL_Rect targetPixels(const SDL_FRect& rect) const;
    // In the survey: a veil, and the bounds of every other draw (those between two veils).
    void surveyVeil(const SDL_FRect& rect, SDL_Color color);
    void surveyBounds(const SDL_FRect& rect);
    // In the survey: a picture drawn upright at its size, which may end the draws a held frame holds.
    void surveyLayer(const SDL_FRect& dst, bool replaces);
    // Captures the held frame when it goes out of scope, if the draw it was made for ends the held draws.
    class HeldCapture {
    public:
        explicit HeldCapture(Renderer& renderer);
        ~HeldCapture();
        HeldCapture(const HeldCapture&) = delete;
        HeldCapture& operator=(const HeldCapture&) = delete;

    private:
        Renderer& renderer_;
        bool on_;
    };
    void dropVeils();
    // A destination within a rounding error of whole pixels (and of the source's size), made whole.
    static SDL_FRect wholePixels(SDL_FRect dst, const SDL_Rect& src);
    // The survey before a frame notes each copy that will replace a rectangle of whole pixels outright,
    // with its place in the frame's order; while drawing, what such a copy drawn later will cover is left
    // out: a copy of a picture at its size is cut into the pieces that stay uncovered, and a draw that a
    // single later copy covers whole is not sent.
    struct Occluder {
        SDL_Rect rect;
        int index;
    };
    // Starts a draw: its place in the frame's order. Every draw starts here, in the survey and in the frame.
    void startDraw() { currentDraw_ = drawIndex_++; }
    void noteOccluder(const SDL_FRect& rect);
    // The later copies that overlap a rectangle, into `into`; their number.
    std::size_t laterOccluders(const SDL_Rect& rect, int draw, std::array<SDL_Rect, 32>& into) const;
    // Counted (coveredCount) when it is.
    [[nodiscard]] bool coveredLater(const SDL_FRect& rect);
    [[nodiscard]] bool coveredAfter(const SDL_Rect& rect, int draw) const;
    // A copy of a texture's pixels at their size, less what later copies cover.
    void copyUncovered(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);
    void renderTree(Stage& stage, std::initializer_list<DisplayObject*> above);
    // A frame held still up to its last veil (a pause, a game over over a frozen run), or before any veil up
    // to its last large picture blended upright (the preloader's glow over its backdrop), is drawn from a
    // picture of what that draw left on the screen: the survey hashes every draw, and when the draws up to
    // the last veil are as they were in the frame before, that frame's screen after the veil is kept and
    // later frames copy it instead of drawing what lies under the veil. Any texture going invalidates it.
    void hashDraw(const void* data, std::size_t size);
    template <typename T> void hashValue(const T& value) { hashDraw(&value, sizeof value); }
    void hashState();
    [[nodiscard]] bool heldSkips() const { return held_ == Held::REUSE && currentDraw_ <= prefixDraw_; }
    // Whether an occluder may leave out part of a draw: not one after the held prefix while it is captured.
    [[nodiscard]] bool mayOcclude(int occluderDraw, int draw) const {
        return occluderDraw > draw &&
               !(held_ == Held::CAPTURE && draw <= prefixDraw_ && occluderDraw > prefixDraw_);
    }
    void captureHeld();
    void dropHeld();
    // Whether the picture can be drawn as its spans alone (see AlphaSpans), and drawing it so.
    bool drawsInSpans(const Texture& texture, std::uint32_t tint, std::uint8_t alpha,
                      const SDL_FRect& dst) const;
    void drawSpans(const Texture& texture, int x, int y);
    // Draws the still copy of a picture drawn this way, if it has one (see StillCopies).
    bool drawStillCopy(const StillCopies::Draw& draw, SDL_BlendMode mode, SDL_Color color);
    // Draws a turned picture by our own turning (see TurnedPictures); false when SDL is to.
    bool drawTurned(const TurnedPictures::Draw& draw, SDL_BlendMode mode, SDL_Color color);
    // The clear waits for the frame's first draws: `replaced` is the rectangle a draw about to be sent
    // replaces outright (null for one that blends or draws anything else), and the clear is sent before the
    // first draw that is not such a copy, only where those copies leave the screen uncovered.
    void beforeDraw(const SDL_FRect* replaced);
    void settleClear();

    SDL_Renderer* renderer_;
    double globalScale_ = 1.0;
    double offsetX_ = 0.0;
    double offsetY_ = 0.0;
    std::vector<State> states_;
    std::size_t depth_ = 0;
    Rectangle viewport_;
    bool stretchEveryFrame_ = false;
    bool software_ = false;
    bool stillCopiesOn_ = true;
    bool ownTurnsOn_ = true;
    bool occlusionOn_ = true;
    bool surveying_ = false;
    enum class Held { NONE, CAPTURE, REUSE };
    Held held_ = Held::NONE;
    std::uint64_t hash_ = 0;
    std::uint64_t prefixHash_ = 0;
    int prefixDraw_ = -1;
    std::uint64_t lastPrefixHash_ = 0;
    int lastPrefixDraw_ = -1;
    SDL_Texture* heldTexture_ = nullptr;
    SurfacePtr heldPixels_;
    bool heldValid_ = false;
    std::uint64_t heldHash_ = 0;
    int heldDraw_ = -1;
    // Within render: draws may wait for the ones after them (a veil for the copies after it).
    bool inFrame_ = false;
    int drawIndex_ = 0;
    int currentDraw_ = 0;
    std::array<Occluder, 32> occluders_{};
    std::size_t occluderCount_ = 0;
    StillCopies stillCopies_;
    TurnedPictures turned_;
    // No scale or offset of SDL's own between the transform's window pixels and the target's.
    bool drawsWindowPixels_ = false;
    SDL_Color clearColor_{};
    bool clearPending_ = false;
    std::array<SDL_Rect, 16> leading_{};
    std::size_t leadingCount_ = 0;
    int drawCount_ = 0;
    int culledCount_ = 0;
    int stillCopyCount_ = 0;
    int turnedCount_ = 0;
    int coveredCount_ = 0;
    int mergedVeilCount_ = 0;
    std::vector<Texture*> textures_;
    // The veils' strips, by colour, as wide as the target when they were made.
    struct Veil {
        std::uint32_t color = 0;
        int width = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t used = 0;
    };
    static constexpr int VEIL_ROWS = 32;
    std::array<Veil, 8> veils_{};
    std::uint64_t frames_ = 0;
    // The veils the survey found, and the bounds of what is drawn after each before the next.
    struct SurveyedVeil {
        int draw = 0;
        SDL_Rect rect{};
        SDL_Color color{};
        SDL_Rect between{};
    };
    std::array<SurveyedVeil, 4> surveyedVeils_{};
    std::size_t surveyedVeilCount_ = 0;
    // The veils' colours in the last frame: veils the same as then may be merged.
    std::array<SDL_Color, 4> lastVeilColors_{};
    std::size_t lastVeilCount_ = 0;
    bool veilsStill_ = false;
    // The veil waiting for the draws after it, and the holes they leave in it; outside `ownBox`, the merged
    // veil's strip and alpha are blended instead.
    int pendingVeil_ = -1;
    int pendingVeilDraw_ = 0;
    std::uint8_t pendingVeilAlpha_ = 0;
    SDL_Rect pendingVeilRect_{};
    int mergedVeil_ = -1;
    std::uint8_t mergedVeilAlpha_ = 0;
    SDL_Rect ownBox_{};
    // The next veil is to be merged with the one before it, outside this box.
    bool mergeNext_ = false;
    SDL_Rect mergeBox_{};
    std::array<SDL_Rect, 32> veilHoles_{};
    std::size_t veilHoleCount_ = 0;
};

} // namespace engine
