/*
 * Draws a stage's display tree through SDL, keeping a stack of states whose top gives each draw
 * its matrix and blend mode. A frame may walk the tree twice through the same draw methods: with
 * `surveying_` set they hash their input and note bounds, veils and opaque rectangles instead of
 * drawing, and the second walk draws, leaving out what later opaque draws cover. When the leading
 * draws repeat from frame to frame, a held picture of them can stand in for drawing them again.
 * Both walks have to issue the same draws in the same order, because findings are matched by draw
 * index.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include "engine/DisplayObject.h"
#include "engine/Stage.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// How far, in window pixels, a turn may move a picture's corners before it is drawn turned.
constexpr double UNTURNED_PIXELS = 0.5;
// A translucent fill at least this large (in window pixels) is drawn as a veil (see drawVeil).
constexpr float VEIL_PIXELS = 128.0F * 128.0F;

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
    case BlendMode::NONE:
        return SDL_BLENDMODE_NONE;
    case BlendMode::ADD:
        return SDL_BLENDMODE_ADD;
    default:
        return SDL_BLENDMODE_BLEND;
    }
}

// Rounds to the nearest step after clamping: 0.5 gives 127.5 + 0.5, so 128, and 1.2 gives 255
// rather than wrapping.
Uint8 toByte(double unit) {
    return static_cast<Uint8>(std::clamp(unit, 0.0, 1.0) * 255.0 + 0.5);
}

SDL_Color toColor(std::uint32_t rgb, double alpha) {
    return SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                     toByte(alpha)};
}

// A picture sent millions of pixels away or made endless by a broken transform or atlas is on no screen,
// and SDL and the pixel arithmetic below take places as ints: such a destination is not drawn at all.
bool withinReach(const SDL_FRect& r) {
    constexpr float REACH = 1e7F;
    // Each comparison has to hold, so a NaN place or size fails as well and is not drawn.
    return std::abs(r.x) < REACH && std::abs(r.y) < REACH && r.w >= 0.0F && r.w < REACH && r.h >= 0.0F &&
           r.h < REACH;
}

} // namespace

void Renderer::SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer), stillCopies_(renderer), turned_(renderer) {
    // Deep enough for any tree we build; deeper ones grow once and stay.
    states_.resize(64);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Caches and the held texture go first, then the registered textures give up their SDL textures.
// Nulling `renderer_` matters because a Texture may outlive this object and must not reach back
// into it.
Renderer::~Renderer() {
    dropVeils();
    stillCopies_.clear();
    turned_.clear();
    if (heldTexture_ != nullptr) {
        SDL_DestroyTexture(heldTexture_);
    }
    for (Texture* texture : textures_) {
        texture->destroySdlTexture();
        texture->renderer_ = nullptr;
    }
}

bool Renderer::isHardwareAccelerated() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0) {
        return false;
    }
    return (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

void Renderer::setGlobalTransform(double scale, double offsetX, double offsetY) {
    globalScale_ = scale;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
}

double Renderer::contentScale() const {
    float sx = 1.0F;
    float sy = 1.0F;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return globalScale_ * sx;
}

// The length of the transformed x axis, so a turn does not change it: a = 0, b = 2 still gives 2
// before SDL's own scale is applied.
double Renderer::localPixelScale() const {
    float sx = 1.0F;
    float sy = 1.0F;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const Matrix& m = matrix();
    return std::hypot(m.a, m.b) * sx;
}

void Renderer::render(Stage& stage, std::initializer_list<DisplayObject*> above) {
    int w = 0;
    int h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    if (w == 0 || h == 0) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    viewport_ = {0.0, 0.0, static_cast<double>(w), static_cast<double>(h)};
    float scaleX = 1.0F;
    float scaleY = 1.0F;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect sdlViewport{};
    SDL_RenderGetViewport(renderer_, &sdlViewport);
    int logicalW = 0;
    int logicalH = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
    // Any scale, viewport offset or logical size would make draw coordinates differ from window
    // pixels, and the survey that decides what is hidden is left out then.
    drawsWindowPixels_ =
        scaleX == 1.0F && scaleY == 1.0F && sdlViewport.x == 0 && sdlViewport.y == 0 && logicalW == 0;
    drawCount_ = 0;
    culledCount_ = 0;
    stillCopyCount_ = 0;
    turnedCount_ = 0;
    coveredCount_ = 0;
    mergedVeilCount_ = 0;

    clearColor_ = toColor(stage.color(), 1.0);
    // The clear is noted, not done, so a reused held picture can take its place further down.
    clearPending_ = true;
    leadingCount_ = 0;

    // Walking the tree costs microseconds; what the solid copies found in it spare costs milliseconds.
    occluderCount_ = 0;
    surveyedVeilCount_ = 0;
    ++frames_;
    held_ = Held::NONE;
    prefixDraw_ = -1;
    if (occlusionOn_ && drawsWindowPixels_) {
        hash_ = 14695981039346656037ULL;
        // Viewport and background go into the hash first, as either can change the picture while
        // the draws stay the same.
        hashValue(viewport_.width);
        hashValue(viewport_.height);
        hashValue(clearColor_);
        surveying_ = true;
        renderTree(stage, above);
        surveying_ = false;
        // The survey went through the same counting code, so without this reset draws and culls
        // would count twice.
        drawCount_ = 0;
        culledCount_ = 0;
    }
    // Capturing waits until the leading draws have hashed alike in two frames running, so a
    // constantly changing scene does not pay for it. With frames A, B, B, B, the third captures
    // and, if that worked, the fourth reuses.
    if (prefixDraw_ >= 0 && software_ && stillCopiesOn_) {
        if (heldValid_ && heldHash_ == prefixHash_ && heldDraw_ == prefixDraw_) {
            held_ = Held::REUSE;
        } else if (lastPrefixDraw_ == prefixDraw_ && lastPrefixHash_ == prefixHash_) {
            held_ = Held::CAPTURE;
        }
    }
    lastPrefixHash_ = prefixHash_;
    lastPrefixDraw_ = prefixDraw_;
    bool same = surveyedVeilCount_ == lastVeilCount_;
    // Runs to the end even after a mismatch, because every colour has to be stored for the next
    // frame's comparison. A fade from alpha 100 to 101 is enough to make the veils count as
    // changing.
    for (std::size_t i = 0; i < surveyedVeilCount_; ++i) {
        const SDL_Color a = surveyedVeils_[i].color;
        const SDL_Color b = lastVeilColors_[i];
        same = same && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        lastVeilColors_[i] = a;
    }
    lastVeilCount_ = surveyedVeilCount_;
    veilsStill_ = same;
    inFrame_ = true;
    if (held_ == Held::REUSE) {
        // The screen as the held draws left it, less what the solid copies after them cover.
        clearPending_ = false;
        currentDraw_ = prefixDraw_;
        const SDL_Rect whole{0, 0, static_cast<int>(viewport_.width), static_cast<int>(viewport_.height)};
        copyUncovered(heldTexture_, whole, whole);
    }
    renderTree(stage, above);
    settleClear();
    settleVeil();
    inFrame_ = false;
    stillCopies_.endFrame();
}

void Renderer::renderTree(Stage& stage, std::initializer_list<DisplayObject*> above) {
    drawIndex_ = 0;
    depth_ = 0;
    states_[0] = State{Matrix{globalScale_, 0.0, 0.0, globalScale_, offsetX_, offsetY_}, BlendMode::NORMAL};
    if (stage.visible() && stage.alpha() > 0.0) {
        pushState(stage.transformationMatrix(), stage.blendMode());
        stage.DisplayObjectContainer::render(*this, 1.0);
        popState();
    }
    // Overlays start from the root state, not the stage's, so the stage's own transform, alpha and
    // blend mode do not touch them. They go on in list order and null entries are skipped.
    for (DisplayObject* over : above) {
        if (over != nullptr) {
            pushState(over->transformationMatrix(), BlendMode::NORMAL);
            over->render(*this, 1.0);
            popState();
        }
    }
}

void Renderer::pushState(const Matrix& childTransform, BlendMode mode) {
    const State& parent = states_[depth_];
    if (++depth_ == states_.size()) {
        states_.resize(states_.size() * 2);
    }
    State& state = states_[depth_];
    state.matrix = childTransform.concat(parent.matrix);
    // AUTO inherits the parent's mode, itself resolved when it was pushed, so AUTO under AUTO
    // under ADD is still ADD.
    state.blendMode = mode == BlendMode::AUTO ? parent.blendMode : mode;
}

void Renderer::popState() {
    if (depth_ > 0) {
        --depth_;
    }
}

// Tests the box around the four transformed corners, so a turned picture may pass though only its
// box meets the viewport; one that merely touches an edge from outside is culled.
bool Renderer::isOnScreen(const Rectangle& local) const {
    const Matrix& m = matrix();
    const Point p[4] = {
        m.transformPoint({local.left(), local.top()}), m.transformPoint({local.right(), local.top()}),
        m.transformPoint({local.left(), local.bottom()}), m.transformPoint({local.right(), local.bottom()})};
    const double minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    const double maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    const double minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    const double maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    return maxX > viewport_.left() && minX < viewport_.right() && maxY > viewport_.top() &&
           minY < viewport_.bottom();
}

// Quads without turn or skew, mirrored ones included, become a filled rectangle or a veil; the
// others go to drawGeometry as two triangles.
void Renderer::drawQuad(double width, double height, std::uint32_t color, double alpha) {
    if (alpha <= 0.0 || !isOnScreen({0.0, 0.0, width, height})) {
        ++culledCount_;
        return;
    }
    const Matrix& m = matrix();
    const SDL_Color c = toColor(color, alpha);
    ++drawCount_;
    startDraw();
    if (surveying_) {
        hashState();
        hashValue(width);
        hashValue(height);
        hashValue(c);
    } else if (heldSkips()) {
        return;
    }
    if (m.b == 0.0 && m.c == 0.0) {
        const Point p0 = m.transformPoint({0.0, 0.0});
        const Point p1 = m.transformPoint({width, height});
        // Sorting the corners allows for negative scales: with a = -2, tx = 50 and a width of 10
        // the corners fall at 50 and 30, giving x = 30 and width 20.
        const SDL_FRect rect{
            static_cast<float>(std::min(p0.x, p1.x)), static_cast<float>(std::min(p0.y, p1.y)),
            static_cast<float>(std::abs(p1.x - p0.x)), static_cast<float>(std::abs(p1.y - p0.y))};
        if (surveying_) {
            // Large translucent fills are surveyed apart, as they do not hide what is beneath. The
            // area must reach 128 x 128 = 16384, so 200 x 80 = 16000 stays a plain fill.
            if (blendMode() == BlendMode::NORMAL && c.a < 255 && rect.w * rect.h >= VEIL_PIXELS) {
                surveyVeil(rect, c);
                return;
            }
            surveyBounds(rect);
            // Only a fill that leaves nothing of the background may count as covering; ADD keeps
            // it even at full alpha.
            if (c.a == 255 && blendMode() != BlendMode::ADD) {
                noteOccluder(rect);
            }
            return;
        }
        if (coveredLater(rect)) {
            return;
        }
        beforeDraw(nullptr);
        settleVeil();
        const bool capturing = held_ == Held::CAPTURE && currentDraw_ == prefixDraw_;
        if (blendMode() == BlendMode::NORMAL && c.a < 255 && rect.w * rect.h >= VEIL_PIXELS &&
            drawVeil(rect, c)) {
            // Within a frame a later step settles the veil. Outside one nothing would, and a
            // capture has to see it on the screen, so both finish it at once.
            if (!inFrame_ || capturing) {
                settleVeil();
            }
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, toSdl(blendMode()));
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &rect);
        }
        if (capturing) {
            captureHeld();
        }
        return;
    }
    SDL_Vertex vertices[4];
    const Point corners[4] = {{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}};
    for (int i = 0; i < 4; ++i) {
        const Point p = m.transformPoint(corners[i]);
        vertices[i] = SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {0.0F, 0.0F}};
    }
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    drawGeometry(nullptr, vertices, 4, indices, 6, blendMode());
}

// Computes where the atlas region lands in local pixels, then takes one of two ways: upright,
// positively scaled pictures are copied to a rectangle, all others are split into scale, angle and
// flip. A texture with no SDL texture is counted as culled.
void Renderer::drawTexture(const Texture& texture, double width, double height, std::uint32_t tint,
                           double alpha) {
    SDL_Texture* sdlTexture = texture.sdlTexture();
    if (sdlTexture == nullptr || alpha <= 0.0 || !isOnScreen({0.0, 0.0, width, height})) {
        ++culledCount_;
        return;
    }
    ++drawCount_;
    startDraw();
    if (surveying_) {
        hashState();
        hashValue(texture.sdlTexture());
        hashValue(texture.region());
        hashValue(texture.frame().value_or(Rectangle{}));
        hashValue(texture.rotated());
        hashValue(width);
        hashValue(height);
        hashValue(tint);
        hashValue(alpha);
    } else if (heldSkips()) {
        return;
    }
    const Rectangle& region = texture.region();
    const SDL_Rect src{static_cast<int>(region.x), static_cast<int>(region.y), static_cast<int>(region.width),
                       static_cast<int>(region.height)};
    // The region's upright content inside the local rectangle, in local pixels.
    const double toLocalX = texture.width() > 0.0 ? width / texture.width() : 0.0;
    const double toLocalY = texture.height() > 0.0 ? height / texture.height() : 0.0;
    const bool rotated = texture.rotated();
    // Region and frame are in the root's pixels; sizes are in units of `scale` pixels.
    const double unit = 1.0 / texture.scale();
    // A rotated region is stored on its side, so its sides swap: 30 x 80 in the atlas is 80 wide
    // and 30 high upright, and at a texture scale of 2, drawn unstretched, that is 40 by 15 units.
    const double contentW = (rotated ? region.height : region.width) * unit * toLocalX;
    const double contentH =
        (rotated ? region.width : region.height) * unit * texture.verticalStretch() * toLocalY;
    double contentX = 0.0;
    double contentY = 0.0;
    if (texture.frame()) {
        // A frame reaching out beyond the content has a negative origin: x = -4 moves the content
        // 4 units right at scale 1, unstretched.
        contentX = -texture.frame()->x * unit * toLocalX;
        contentY = -texture.frame()->y * unit * texture.verticalStretch() * toLocalY;
    }

    const SDL_Color c = toColor(tint, alpha);
    // Modulation stays set on the SDL texture, which other regions may share, so each draw sets
    // its own.
    SDL_SetTextureColorMod(sdlTexture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(sdlTexture, c.a);
    // An opaque picture at full alpha looks the same copied as blended, and copying is far cheaper.
    const bool copy = blendMode() == BlendMode::NORMAL && c.a == 255 && texture.isOpaque();
    // Set where the picture is drawn whole: drawn as its spans, it sets its own (a change of a texture's
    // blend mode makes SDL's software blitter map it again, which allocates).
    const SDL_BlendMode drawnMode = copy ? SDL_BLENDMODE_NONE : toSdl(blendMode());

    const Matrix& m = matrix();
    if (m.b == 0.0 && m.c == 0.0 && m.a > 0.0 && m.d > 0.0 && !rotated) {
        const SDL_FRect dst =
            wholePixels({static_cast<float>(m.tx + contentX * m.a), static_cast<float>(m.ty + contentY * m.d),
                         static_cast<float>(contentW * m.a), static_cast<float>(contentH * m.d)},
                        src);
        if (!withinReach(dst)) {
            return;
        }
        const bool replaces = copy || blendMode() == BlendMode::NONE;
        if (surveying_) {
            surveyBounds(dst);
            surveyLayer(dst, replaces);
        }
        // The picture a held frame is captured after (see surveyLayer), once it is drawn.
        const HeldCapture capture(*this);
        if (!copy && drawsInSpans(texture, tint, c.a, dst)) {
            if (surveying_) {
                for (const AlphaSpan& span : texture.spans()) {
                    if (span.opaque) {
                        noteOccluder({dst.x + static_cast<float>(span.x), dst.y + static_cast<float>(span.y),
                                      static_cast<float>(span.w), static_cast<float>(span.h)});
                    }
                }
                return;
            }
            drawSpans(texture, static_cast<int>(dst.x), static_cast<int>(dst.y));
            return;
        }
        SDL_SetTextureBlendMode(sdlTexture, drawnMode);
        if (surveying_) {
            if (replaces) {
                noteOccluder(dst);
            }
            return;
        }
        if (coveredLater(dst)) {
            return;
        }
        beforeDraw(replaces ? &dst : nullptr);
        // Stretched by a pixel or more: SDL smooths it into new memory and then blends that, every draw. At
        // its size it lands on whole pixels (see wholePixels) and is copied less what later copies cover.
        const bool stretched = dst.w != static_cast<float>(src.w) || dst.h != static_cast<float>(src.h);
        if (!stretched) {
            copyUncovered(sdlTexture, src,
                          SDL_Rect{static_cast<int>(dst.x), static_cast<int>(dst.y), src.w, src.h});
        } else if (stretchEveryFrame_ || !drawStillCopy({sdlTexture, src, dst, 0.0, SDL_FLIP_NONE},
                                                        copy ? SDL_BLENDMODE_NONE : toSdl(blendMode()), c)) {
            SDL_RenderCopyF(renderer_, sdlTexture, &src, &dst);
        }
        return;
    }
    SDL_SetTextureBlendMode(sdlTexture, drawnMode);
    // Split the transform into a rotation and per-axis scales; a negative y scale becomes a flip.
    const double scaleX = std::hypot(m.a, m.b);
    const double angle = std::atan2(m.b, m.a);
    // The determinant carries the sign of a mirroring. With a = -2, d = 3 and no b or c, scaleX is
    // 2, the angle 180 degrees and scaleY -6 / 2 = -3: a half turn plus a vertical flip, which
    // equals the horizontal mirror asked for.
    const double scaleY = scaleX != 0.0 ? m.determinant() / scaleX : 0.0;
    const double w = contentW * scaleX;
    const double h = contentH * std::abs(scaleY);
    // The content's centre, rotated into place; SDL turns the destination about its own centre.
    const double localCx = (contentX + contentW / 2.0) * scaleX;
    // Uses the signed scale, unlike `h`, so that mirrored content lands on the other side of the
    // origin.
    const double localCy = (contentY + contentH / 2.0) * scaleY;
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    const double cx = m.tx + cos * localCx - sin * localCy;
    const double cy = m.ty + sin * localCx + cos * localCy;
    double degrees = angle * 180.0 / std::numbers::pi;
    double dstW = w;
    double dstH = h;
    if (rotated) {
        // The stored picture needs a further quarter turn to stand upright. SDL turns about the
        // centre, so the rectangle takes the stored shape: 80 x 30 upright becomes 30 x 80 turned
        // by 90 degrees.
        degrees += 90.0;
        std::swap(dstW, dstH);
    }
    const SDL_FRect dst{static_cast<float>(cx - dstW / 2.0), static_cast<float>(cy - dstH / 2.0),
                        static_cast<float>(dstW), static_cast<float>(dstH)};
    // SDL flips before it turns, in the stored picture's axes, where the upright vertical is
    // horizontal for a rotated region.
    const SDL_RendererFlip flip =
        scaleY < 0.0 ? (rotated ? SDL_FLIP_HORIZONTAL : SDL_FLIP_VERTICAL) : SDL_FLIP_NONE;
    // Turned any way, it stays within the circle about its centre through its corners.
    const double reach = std::hypot(dstW, dstH) / 2.0 + 1.0;
    const SDL_FRect around{static_cast<float>(cx - reach), static_cast<float>(cy - reach),
                           static_cast<float>(2 * reach), static_cast<float>(2 * reach)};
    if (!withinReach(around)) {
        return;
    }
    if (surveying_) {
        // Only bounds are noted: a turned picture leaves corners of this box bare, so it must not
        // count as hiding anything.
        surveyBounds(around);
        return;
    }
    if (coveredLater(around)) {
        return;
    }
    beforeDraw(nullptr);
    // Turned so little that no corner moves by half a pixel, the picture looks the same drawn upright, which
    // costs a plain copy instead of a smoothed rotation of every pixel.
    if (!rotated && flip == SDL_FLIP_NONE && std::abs(angle) * std::hypot(w, h) / 2.0 < UNTURNED_PIXELS) {
        // At 300 x 400 the half diagonal is 250: an angle of 0.001 moves a corner 0.25 pixels and
        // comes here, 0.003 moves it 0.75 and does not.
        const SDL_FRect upright = wholePixels(dst, src);
        SDL_RenderCopyF(renderer_, sdlTexture, &src, &upright);
        return;
    }
    ++turnedCount_;
    // A turned copy of an opaque picture replaces only the pixels it covers: its copy, clear around it, is
    // blended. One that replaces its alpha too (drawn without blending) is left to SDL.
    const bool mayCopy = copy || blendMode() != BlendMode::NONE;
    const SDL_BlendMode turnedMode = copy ? SDL_BLENDMODE_BLEND : toSdl(blendMode());
    if (!mayCopy || (!drawStillCopy({sdlTexture, src, dst, degrees, flip}, turnedMode, c) &&
                     !drawTurned({sdlTexture, src, dst, degrees, flip}, turnedMode, c))) {
        SDL_RenderCopyExF(renderer_, sdlTexture, &src, &dst, degrees, nullptr, flip);
    }
}

// Vertices are taken as they are, already in render coordinates: the current matrix is not applied
// and there is no on-screen test. `mode` is used as given, not the state's.
void Renderer::drawGeometry(const Texture* texture, const SDL_Vertex* vertices, int numVertices,
                            const int* indices, int numIndices, BlendMode mode) {
    startDraw();
    if (!surveying_ && heldSkips()) {
        return;
    }
    if (surveying_) {
        hashValue(texture != nullptr ? texture->sdlTexture() : nullptr);
        hashValue(mode);
        // A negative count is held at zero, as the cast to an unsigned size would make it
        // enormous.
        hashDraw(vertices, sizeof(SDL_Vertex) * static_cast<std::size_t>(std::max(numVertices, 0)));
        hashDraw(indices, sizeof(int) * static_cast<std::size_t>(std::max(numIndices, 0)));
        if (numVertices > 0) {
            float x0 = vertices[0].position.x;
            float y0 = vertices[0].position.y;
            float x1 = x0;
            float y1 = y0;
            for (int i = 1; i < numVertices; ++i) {
                x0 = std::min(x0, vertices[i].position.x);
                y0 = std::min(y0, vertices[i].position.y);
                x1 = std::max(x1, vertices[i].position.x);
                y1 = std::max(y1, vertices[i].position.y);
            }
            surveyBounds({x0, y0, x1 - x0, y1 - y0});
        }
        return;
    }
    beforeDraw(nullptr);
    SDL_Texture* sdlTexture = texture != nullptr ? texture->sdlTexture() : nullptr;
    if (sdlTexture != nullptr) {
        // Vertex colours carry tint and alpha, so what an earlier drawTexture left on this texture
        // has to be reset.
        SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdlTexture, 255);
        SDL_SetTextureBlendMode(sdlTexture, toSdl(mode));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(mode));
    }
    SDL_RenderGeometry(renderer_, sdlTexture, vertices, numVertices, indices, numIndices);
}

Renderer::SurfacePtr Renderer::readPixels() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
        0) {
        spdlog::error("reading pixels failed: {}", SDL_GetError());
        return nullptr;
    }
    return surface;
}

bool Renderer::savePng(const std::string& path) const {
    const SurfacePtr surface = readPixels();
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        spdlog::error("saving screenshot {} failed: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

void Renderer::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        recreateTextures();
    }
}

// Kept copies were made from the old SDL textures, so they go before the textures are built anew.
// Each recreate is guarded on its own: one that throws is logged and the rest are still tried.
void Renderer::recreateTextures() {
    dropVeils();
    stillCopies_.clear();
    turned_.clear();
    dropHeld();
    if (heldTexture_ != nullptr) {
        SDL_DestroyTexture(heldTexture_);
        heldTexture_ = nullptr;
    }
    heldPixels_.reset();
    for (Texture* texture : textures_) {
        try {
            texture->recreate();
        } catch (const std::exception& error) {
            spdlog::error("texture {} lost after device reset: {}", texture->name(), error.what());
        }
    }
    spdlog::info("recreated {} textures after a device reset", textures_.size());
}

// Stores a plain pointer without owning it, so a texture has to unregister before it is destroyed.
void Renderer::registerTexture(Texture* texture) {
    textures_.push_back(texture);
}

// Drops what was made from this SDL texture. A later one may get the same address, and a copy
// looked up by pointer would then show the old picture.
void Renderer::forgetSdlTexture(const SDL_Texture* texture) {
    stillCopies_.forget(texture);
    turned_.forget(texture);
    dropHeld();
}

// Moves the last entry into the gap, so the order of the list changes; an unknown texture is
// ignored.
void Renderer::unregisterTexture(Texture* texture) {
    auto it = std::find(textures_.begin(), textures_.end(), texture);
    if (it != textures_.end()) {
        *it = textures_.back();
        textures_.pop_back();
    }
}

} // namespace engine
