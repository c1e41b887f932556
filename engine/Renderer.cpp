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
    return std::abs(r.x) < REACH && std::abs(r.y) < REACH && r.w >= 0.0F && r.w < REACH && r.h >= 0.0F &&
           r.h < REACH;
}

// Calls `part` with each rectangle of `area` that none of `covers` overlaps: band by band between the
// rectangles' top and bottom edges, the gaps between the rectangles that cross the band.
template <std::size_t N, typename Part>
void forEachUncovered(const SDL_Rect& area, const std::array<SDL_Rect, N>& covers, std::size_t count,
                      Part&& part) {
    const int left = area.x;
    const int right = area.x + area.w;
    const int top = area.y;
    const int bottom = area.y + area.h;
    std::array<int, 2 * N + 2> edges{};
    std::size_t edgeCount = 0;
    edges[edgeCount++] = top;
    edges[edgeCount++] = bottom;
    for (std::size_t i = 0; i < count; ++i) {
        edges[edgeCount++] = std::clamp(covers[i].y, top, bottom);
        edges[edgeCount++] = std::clamp(covers[i].y + covers[i].h, top, bottom);
    }
    std::sort(edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(edgeCount));
    std::array<SDL_Rect, N> crossing{};
    for (std::size_t e = 0; e + 1 < edgeCount; ++e) {
        const int bandTop = edges[e];
        const int bandBottom = edges[e + 1];
        if (bandTop == bandBottom) {
            continue;
        }
        std::size_t crossingCount = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (covers[i].y <= bandTop && covers[i].y + covers[i].h >= bandBottom && covers[i].w > 0) {
                crossing[crossingCount++] = covers[i];
            }
        }
        std::sort(crossing.begin(), crossing.begin() + static_cast<std::ptrdiff_t>(crossingCount),
                  [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
        int x = left;
        for (std::size_t i = 0; i <= crossingCount && x < right; ++i) {
            const int next = i < crossingCount ? std::clamp(crossing[i].x, left, right) : right;
            if (next > x) {
                part(SDL_Rect{x, bandTop, next - x, bandBottom - bandTop});
            }
            if (i < crossingCount) {
                x = std::max(x, crossing[i].x + crossing[i].w);
            }
        }
    }
}

} // namespace

void Renderer::hashDraw(const void* data, std::size_t size) {
    // FNV-1a.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ = (hash_ ^ bytes[i]) * 1099511628211ULL;
    }
}

void Renderer::hashState() {
    const Matrix& m = matrix();
    const double values[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    hashDraw(values, sizeof values);
    hashValue(blendMode());
}

void Renderer::captureHeld() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!heldPixels_ || heldPixels_->w != w || heldPixels_->h != h) {
        heldPixels_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
        if (heldTexture_ != nullptr) {
            SDL_DestroyTexture(heldTexture_);
        }
        heldTexture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    if (!heldPixels_ || heldTexture_ == nullptr ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, heldPixels_->pixels,
                             heldPixels_->pitch) != 0 ||
        SDL_UpdateTexture(heldTexture_, nullptr, heldPixels_->pixels, heldPixels_->pitch) != 0) {
        heldValid_ = false;
        return;
    }
    SDL_SetTextureBlendMode(heldTexture_, SDL_BLENDMODE_NONE);
    heldValid_ = true;
    heldHash_ = prefixHash_;
    heldDraw_ = prefixDraw_;
}

void Renderer::dropHeld() {
    heldValid_ = false;
    lastPrefixDraw_ = -1;
    held_ = Held::NONE;
}

void Renderer::SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer), stillCopies_(renderer), turned_(renderer) {
    // Deep enough for any tree we build; deeper ones grow once and stay.
    states_.resize(64);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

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
    drawsWindowPixels_ =
        scaleX == 1.0F && scaleY == 1.0F && sdlViewport.x == 0 && sdlViewport.y == 0 && logicalW == 0;
    drawCount_ = 0;
    culledCount_ = 0;
    stillCopyCount_ = 0;
    turnedCount_ = 0;
    coveredCount_ = 0;
    mergedVeilCount_ = 0;

    clearColor_ = toColor(stage.color(), 1.0);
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
        hashValue(viewport_.width);
        hashValue(viewport_.height);
        hashValue(clearColor_);
        surveying_ = true;
        renderTree(stage, above);
        surveying_ = false;
        drawCount_ = 0;
        culledCount_ = 0;
    }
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
    for (DisplayObject* over : above) {
        if (over != nullptr) {
            pushState(over->transformationMatrix(), BlendMode::NORMAL);
            over->render(*this, 1.0);
            popState();
        }
    }
}

void Renderer::noteOccluder(const SDL_FRect& rect) {
    // Only whole pixels, and only rectangles large enough to spare something worth the cutting.
    constexpr float LEAST = 64.0F * 64.0F;
    if (rect.x != std::floor(rect.x) || rect.y != std::floor(rect.y) || rect.w != std::floor(rect.w) ||
        rect.h != std::floor(rect.h) || rect.w * rect.h < LEAST) {
        return;
    }
    const Occluder occluder{SDL_Rect{static_cast<int>(rect.x), static_cast<int>(rect.y),
                                     static_cast<int>(rect.w), static_cast<int>(rect.h)},
                            currentDraw_};
    if (occluderCount_ < occluders_.size()) {
        occluders_[occluderCount_++] = occluder;
        return;
    }
    // Full: the largest are kept.
    const auto area = [](const SDL_Rect& r) {
        return static_cast<long long>(r.w) * r.h;
    };
    Occluder* smallest = &occluders_[0];
    for (Occluder& o : occluders_) {
        if (area(o.rect) < area(smallest->rect)) {
            smallest = &o;
        }
    }
    if (area(smallest->rect) < area(occluder.rect)) {
        *smallest = occluder;
    }
}

std::size_t Renderer::laterOccluders(const SDL_Rect& rect, int draw, std::array<SDL_Rect, 32>& into) const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < occluderCount_; ++i) {
        const Occluder& o = occluders_[i];
        if (mayOcclude(o.index, draw) && o.rect.x < rect.x + rect.w && o.rect.x + o.rect.w > rect.x &&
            o.rect.y < rect.y + rect.h && o.rect.y + o.rect.h > rect.y) {
            into[count++] = o.rect;
        }
    }
    return count;
}

bool Renderer::coveredLater(const SDL_FRect& rect) {
    for (std::size_t i = 0; i < occluderCount_; ++i) {
        const Occluder& o = occluders_[i];
        if (mayOcclude(o.index, currentDraw_) && static_cast<float>(o.rect.x) <= std::floor(rect.x) &&
            static_cast<float>(o.rect.y) <= std::floor(rect.y) &&
            static_cast<float>(o.rect.x + o.rect.w) >= std::ceil(rect.x + rect.w) &&
            static_cast<float>(o.rect.y + o.rect.h) >= std::ceil(rect.y + rect.h)) {
            ++coveredCount_;
            return true;
        }
    }
    return false;
}

bool Renderer::coveredAfter(const SDL_Rect& rect, int draw) const {
    for (std::size_t i = 0; i < occluderCount_; ++i) {
        const Occluder& o = occluders_[i];
        if (o.index > draw && o.rect.x <= rect.x && o.rect.y <= rect.y &&
            o.rect.x + o.rect.w >= rect.x + rect.w && o.rect.y + o.rect.h >= rect.y + rect.h) {
            return true;
        }
    }
    return false;
}

void Renderer::copyUncovered(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    std::array<SDL_Rect, 32> later{};
    const std::size_t count = laterOccluders(dst, currentDraw_, later);
    if (count == 0) {
        const SDL_FRect to{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                           static_cast<float>(dst.h)};
        SDL_RenderCopyF(renderer_, texture, &src, &to);
        return;
    }
    forEachUncovered(dst, later, count, [&](const SDL_Rect& part) {
        const SDL_Rect from{src.x + part.x - dst.x, src.y + part.y - dst.y, part.w, part.h};
        const SDL_FRect to{static_cast<float>(part.x), static_cast<float>(part.y), static_cast<float>(part.w),
                           static_cast<float>(part.h)};
        SDL_RenderCopyF(renderer_, texture, &from, &to);
    });
}

void Renderer::beforeDraw(const SDL_FRect* replaced) {
    const bool whole = replaced != nullptr && replaced->x == std::floor(replaced->x) &&
                       replaced->y == std::floor(replaced->y) && replaced->w == std::floor(replaced->w) &&
                       replaced->h == std::floor(replaced->h);
    if (pendingVeil_ >= 0) {
        // A copy that replaces its pixels outright may go before the veil under it: the veil then leaves
        // those pixels alone.
        if (whole && veilHoleCount_ < veilHoles_.size()) {
            veilHoles_[veilHoleCount_++] =
                SDL_Rect{static_cast<int>(replaced->x), static_cast<int>(replaced->y),
                         static_cast<int>(replaced->w), static_cast<int>(replaced->h)};
            return;
        }
        settleVeil();
        return;
    }
    if (!clearPending_) {
        return;
    }
    if (!drawsWindowPixels_) {
        // SDL clears the whole target, bars beside a letterboxed picture included.
        settleClear();
        return;
    }
    // Copies that replace their pixels and come before anything else may leave nothing of the clear to see;
    // only whole-pixel rectangles, so that what they cover is known exactly.
    if (whole && leadingCount_ < leading_.size()) {
        leading_[leadingCount_++] = SDL_Rect{static_cast<int>(replaced->x), static_cast<int>(replaced->y),
                                             static_cast<int>(replaced->w), static_cast<int>(replaced->h)};
        return;
    }
    settleClear();
}

void Renderer::settleClear() {
    if (!clearPending_) {
        return;
    }
    clearPending_ = false;
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, 255);
    if (leadingCount_ == 0) {
        SDL_RenderClear(renderer_);
        return;
    }
    // The clear colour goes where neither the leading copies nor the solid copies still to come cover the
    // screen.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Rect screen{0, 0, static_cast<int>(viewport_.width), static_cast<int>(viewport_.height)};
    std::array<SDL_Rect, std::tuple_size_v<decltype(leading_)> + std::tuple_size_v<decltype(occluders_)>>
        covers{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < leadingCount_; ++i) {
        covers[count++] = leading_[i];
    }
    for (std::size_t i = 0; i < occluderCount_; ++i) {
        if (mayOcclude(occluders_[i].index, -1)) {
            covers[count++] = occluders_[i].rect;
        }
    }
    forEachUncovered(screen, covers, count,
                     [this](const SDL_Rect& gap) { SDL_RenderFillRect(renderer_, &gap); });
}

void Renderer::pushState(const Matrix& childTransform, BlendMode mode) {
    const State& parent = states_[depth_];
    if (++depth_ == states_.size()) {
        states_.resize(states_.size() * 2);
    }
    State& state = states_[depth_];
    state.matrix = childTransform.concat(parent.matrix);
    state.blendMode = mode == BlendMode::AUTO ? parent.blendMode : mode;
}

void Renderer::popState() {
    if (depth_ > 0) {
        --depth_;
    }
}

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
        const SDL_FRect rect{
            static_cast<float>(std::min(p0.x, p1.x)), static_cast<float>(std::min(p0.y, p1.y)),
            static_cast<float>(std::abs(p1.x - p0.x)), static_cast<float>(std::abs(p1.y - p0.y))};
        if (surveying_) {
            if (blendMode() == BlendMode::NORMAL && c.a < 255 && rect.w * rect.h >= VEIL_PIXELS) {
                surveyVeil(rect, c);
                return;
            }
            surveyBounds(rect);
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

SDL_Rect Renderer::targetPixels(const SDL_FRect& rect) const {
    int targetW = 0;
    int targetH = 0;
    SDL_GetRendererOutputSize(renderer_, &targetW, &targetH);
    const int x0 = std::max(0, static_cast<int>(rect.x));
    const int y0 = std::max(0, static_cast<int>(rect.y));
    const int x1 = std::min(targetW, static_cast<int>(rect.x) + static_cast<int>(rect.w));
    const int y1 = std::min(targetH, static_cast<int>(rect.y) + static_cast<int>(rect.h));
    return x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

int Renderer::veilStrip(std::uint32_t color) {
    int targetW = 0;
    int targetH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &targetW, &targetH) != 0) {
        return -1;
    }
    Veil* free = nullptr;
    for (Veil& v : veils_) {
        if (v.texture != nullptr && v.color == color && v.width >= targetW) {
            v.used = frames_;
            return static_cast<int>(&v - veils_.data());
        }
        // A strip used in this frame is kept: a veil waiting to be blended may need it.
        if (v.texture == nullptr ||
            (v.used < frames_ && (free == nullptr || (free->texture != nullptr && v.used < free->used)))) {
            free = &v;
        }
    }
    if (free == nullptr) {
        return -1;
    }
    if (free->texture != nullptr) {
        SDL_DestroyTexture(free->texture);
        *free = Veil{};
    }
    SurfacePtr strip(SDL_CreateRGBSurfaceWithFormat(0, targetW, VEIL_ROWS, 32, SDL_PIXELFORMAT_RGB888));
    if (!strip) {
        return -1;
    }
    SDL_FillRect(strip.get(), nullptr, color);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, strip.get());
    if (texture == nullptr) {
        return -1;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    *free = Veil{color, targetW, texture, frames_};
    return static_cast<int>(free - veils_.data());
}

namespace {

std::uint32_t rgbOf(SDL_Color c) {
    return (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

// One veil for `under` and then `over` blended over it.
SDL_Color mergedVeil(SDL_Color under, SDL_Color over) {
    const double a1 = under.a / 255.0;
    const double a2 = over.a / 255.0;
    const double a = 1.0 - (1.0 - a1) * (1.0 - a2);
    const auto channel = [&](Uint8 c1, Uint8 c2) {
        return static_cast<Uint8>(std::lround(std::clamp((c1 * a1 * (1.0 - a2) + c2 * a2) / a, 0.0, 255.0)));
    };
    return SDL_Color{channel(under.r, over.r), channel(under.g, over.g), channel(under.b, over.b),
                     static_cast<Uint8>(std::lround(a * 255.0))};
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

void Renderer::surveyVeil(const SDL_FRect& rect, SDL_Color color) {
    // The draws up to the last veil, this one included, may be held (see hashDraw).
    prefixHash_ = hash_;
    prefixDraw_ = currentDraw_;
    if (surveyedVeilCount_ < surveyedVeils_.size()) {
        surveyedVeils_[surveyedVeilCount_++] =
            SurveyedVeil{currentDraw_, targetPixels(rect), color, SDL_Rect{}};
    }
}

void Renderer::surveyLayer(const SDL_FRect& dst, bool replaces) {
    // A large picture blended over what is drawn before it (a glow over the backdrop) is worth a held
    // frame as a veil is, until the first veil.
    constexpr float LAYER_PIXELS = 512.0F * 512.0F;
    if (!replaces && surveyedVeilCount_ == 0 && blendMode() == BlendMode::NORMAL &&
        dst.w * dst.h >= LAYER_PIXELS) {
        prefixHash_ = hash_;
        prefixDraw_ = currentDraw_;
    }
}

Renderer::HeldCapture::HeldCapture(Renderer& renderer)
    : renderer_(renderer), on_(!renderer.surveying_ && renderer.held_ == Held::CAPTURE &&
                               renderer.currentDraw_ == renderer.prefixDraw_) {}

Renderer::HeldCapture::~HeldCapture() {
    if (on_) {
        // What the draws so far left on the screen, the clear included.
        renderer_.settleClear();
        renderer_.captureHeld();
    }
}

void Renderer::surveyBounds(const SDL_FRect& rect) {
    if (surveyedVeilCount_ == 0) {
        return;
    }
    const int x0 = static_cast<int>(std::floor(rect.x));
    const int y0 = static_cast<int>(std::floor(rect.y));
    const SDL_Rect bounds{x0, y0, static_cast<int>(std::ceil(rect.x + rect.w)) - x0 + 1,
                          static_cast<int>(std::ceil(rect.y + rect.h)) - y0 + 1};
    SDL_Rect& between = surveyedVeils_[surveyedVeilCount_ - 1].between;
    if (between.w <= 0 || between.h <= 0) {
        between = bounds;
    } else {
        SDL_UnionRect(&between, &bounds, &between);
    }
}

bool Renderer::drawVeil(const SDL_FRect& rect, SDL_Color color) {
    const SDL_Rect pixels = targetPixels(rect);
    if (pixels.w == 0) {
        mergeNext_ = false;
        return true;
    }
    const int strip = veilStrip(rgbOf(color));
    if (strip < 0) {
        mergeNext_ = false;
        return false;
    }
    std::size_t k = 0;
    while (k < surveyedVeilCount_ && surveyedVeils_[k].draw != currentDraw_) {
        ++k;
    }
    pendingVeil_ = strip;
    pendingVeilAlpha_ = color.a;
    pendingVeilDraw_ = currentDraw_;
    pendingVeilRect_ = pixels;
    veilHoleCount_ = 0;
    mergedVeil_ = -1;
    if (mergeNext_ && k > 0 && k < surveyedVeilCount_) {
        // The veil before this one was left out outside the box of what lies between them: blended here.
        const SDL_Color merged = mergedVeil(surveyedVeils_[k - 1].color, color);
        mergedVeil_ = veilStrip(rgbOf(merged));
        mergedVeilAlpha_ = merged.a;
        ownBox_ = mergeBox_;
        ++mergedVeilCount_;
    }
    mergeNext_ = false;
    // Merged with the next veil where nothing is drawn between them, when both are as they were in the last
    // frame (so that a veil fading in does not make a strip for every shade) and the next is drawn at all.
    if (veilsStill_ && k + 1 < surveyedVeilCount_ && sameRect(surveyedVeils_[k + 1].rect, pixels) &&
        !coveredAfter(pixels, surveyedVeils_[k + 1].draw)) {
        const SurveyedVeil& next = surveyedVeils_[k + 1];
        // Both strips are made now, so that the next veil cannot fail to draw what this one leaves to it.
        if (veilStrip(rgbOf(next.color)) >= 0 && veilStrip(rgbOf(mergedVeil(color, next.color))) >= 0) {
            SDL_Rect own{};
            if (!SDL_IntersectRect(&pixels, &surveyedVeils_[k].between, &own)) {
                own = SDL_Rect{pixels.x, pixels.y, 0, 0};
            }
            pendingVeilRect_ = own;
            mergeBox_ = own;
            mergeNext_ = true;
        }
    }
    return true;
}

void Renderer::settleVeil() {
    if (pendingVeil_ < 0) {
        return;
    }
    forEachUncovered(pendingVeilRect_, veilHoles_, veilHoleCount_, [this](const SDL_Rect& part) {
        if (mergedVeil_ < 0) {
            blendVeil(part, pendingVeil_, pendingVeilAlpha_);
            return;
        }
        SDL_Rect own{};
        if (SDL_IntersectRect(&part, &ownBox_, &own)) {
            blendVeil(own, pendingVeil_, pendingVeilAlpha_);
        }
        const std::array<SDL_Rect, 1> box{ownBox_};
        forEachUncovered(part, box, ownBox_.w > 0 ? 1 : 0, [this](const SDL_Rect& outside) {
            blendVeil(outside, mergedVeil_, mergedVeilAlpha_);
        });
    });
    pendingVeil_ = -1;
    mergedVeil_ = -1;
    veilHoleCount_ = 0;
}

void Renderer::blendVeil(const SDL_Rect& rect, int veil, std::uint8_t alpha) {
    SDL_Texture* texture = veils_[static_cast<std::size_t>(veil)].texture;
    SDL_SetTextureAlphaMod(texture, alpha);
    std::array<SDL_Rect, 32> later{};
    const std::size_t count = laterOccluders(rect, pendingVeilDraw_, later);
    forEachUncovered(rect, later, count, [this, texture](const SDL_Rect& part) {
        for (int y = part.y; y < part.y + part.h; y += VEIL_ROWS) {
            const int rows = std::min(VEIL_ROWS, part.y + part.h - y);
            const SDL_Rect from{0, 0, part.w, rows};
            const SDL_Rect to{part.x, y, part.w, rows};
            SDL_RenderCopy(renderer_, texture, &from, &to);
        }
    });
}

void Renderer::dropVeils() {
    pendingVeil_ = -1;
    mergedVeil_ = -1;
    mergeNext_ = false;
    veilHoleCount_ = 0;
    for (Veil& veil : veils_) {
        if (veil.texture != nullptr) {
            SDL_DestroyTexture(veil.texture);
        }
        veil = Veil{};
    }
}

SDL_FRect Renderer::wholePixels(SDL_FRect dst, const SDL_Rect& src) {
    // SDL takes a destination as whole pixels, cut down. A picture made at the size it is drawn at has its
    // size rounded to whole pixels: drawn within a pixel of that size, it is drawn at it, copied pixel for
    // pixel rather than stretched by a fraction of a pixel. A place a hair short of a pixel lands on it.
    const auto snap = [](float value, float whole, float within) {
        return std::abs(value - whole) < within ? whole : value;
    };
    dst.w = snap(dst.w, static_cast<float>(src.w), 1.0F);
    dst.h = snap(dst.h, static_cast<float>(src.h), 1.0F);
    dst.x = snap(dst.x, std::round(dst.x), 1e-3F);
    dst.y = snap(dst.y, std::round(dst.y), 1e-3F);
    if (dst.w == static_cast<float>(src.w) && dst.h == static_cast<float>(src.h)) {
        // A copy at its own size lands where SDL cuts its place down to (towards zero): said outright, the
        // same pixels can be drawn as the picture's spans.
        dst.x = std::trunc(dst.x);
        dst.y = std::trunc(dst.y);
    }
    return dst;
}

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
    const double contentW = (rotated ? region.height : region.width) * unit * toLocalX;
    const double contentH =
        (rotated ? region.width : region.height) * unit * texture.verticalStretch() * toLocalY;
    double contentX = 0.0;
    double contentY = 0.0;
    if (texture.frame()) {
        contentX = -texture.frame()->x * unit * toLocalX;
        contentY = -texture.frame()->y * unit * texture.verticalStretch() * toLocalY;
    }

    const SDL_Color c = toColor(tint, alpha);
    SDL_SetTextureColorMod(sdlTexture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(sdlTexture, c.a);
    // An opaque picture at full alpha looks the same copied as blended, and copying is far cheaper.
    const bool copy = blendMode() == BlendMode::NORMAL && c.a == 255 && texture.isOpaque();
    SDL_SetTextureBlendMode(sdlTexture, copy ? SDL_BLENDMODE_NONE : toSdl(blendMode()));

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
    // Split the transform into a rotation and per-axis scales; a negative y scale becomes a flip.
    const double scaleX = std::hypot(m.a, m.b);
    const double angle = std::atan2(m.b, m.a);
    const double scaleY = scaleX != 0.0 ? m.determinant() / scaleX : 0.0;
    const double w = contentW * scaleX;
    const double h = contentH * std::abs(scaleY);
    // The content's centre, rotated into place; SDL turns the destination about its own centre.
    const double localCx = (contentX + contentW / 2.0) * scaleX;
    const double localCy = (contentY + contentH / 2.0) * scaleY;
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    const double cx = m.tx + cos * localCx - sin * localCy;
    const double cy = m.ty + sin * localCx + cos * localCy;
    double degrees = angle * 180.0 / std::numbers::pi;
    double dstW = w;
    double dstH = h;
    if (rotated) {
        degrees += 90.0;
        std::swap(dstW, dstH);
    }
    const SDL_FRect dst{static_cast<float>(cx - dstW / 2.0), static_cast<float>(cy - dstH / 2.0),
                        static_cast<float>(dstW), static_cast<float>(dstH)};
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

bool Renderer::drawTurned(const TurnedPictures::Draw& draw, SDL_BlendMode mode, SDL_Color color) {
    // A GPU turns pictures for nothing.
    if (!software_ || !ownTurnsOn_ || !drawsWindowPixels_) {
        return false;
    }
    const SDL_Rect target{0, 0, static_cast<int>(viewport_.width), static_cast<int>(viewport_.height)};
    const TurnedPictures::Placed placed = turned_.turn(draw, target);
    if (placed.texture == nullptr) {
        return false;
    }
    if (placed.at.w > 0) {
        SDL_SetTextureColorMod(placed.texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(placed.texture, color.a);
        SDL_SetTextureBlendMode(placed.texture, mode);
        copyUncovered(placed.texture, placed.src, placed.at);
    }
    return true;
}

bool Renderer::drawStillCopy(const StillCopies::Draw& draw, SDL_BlendMode mode, SDL_Color color) {
    // Only the software renderer turns and stretches pictures by hand; a GPU does it for nothing.
    if (!software_ || !stillCopiesOn_ || !drawsWindowPixels_) {
        return false;
    }
    const StillCopies::Placed placed = stillCopies_.find(draw);
    if (placed.texture == nullptr) {
        return false;
    }
    SDL_SetTextureColorMod(placed.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(placed.texture, color.a);
    SDL_SetTextureBlendMode(placed.texture, mode);
    copyUncovered(placed.texture, SDL_Rect{0, 0, placed.at.w, placed.at.h}, placed.at);
    ++stillCopyCount_;
    return true;
}

bool Renderer::drawsInSpans(const Texture& texture, std::uint32_t tint, std::uint8_t alpha,
                            const SDL_FRect& dst) const {
    // Only a picture copied pixel for pixel onto whole window pixels, so that no filtering crosses the edge
    // of a span: then the spans leave exactly the pixels the whole picture would.
    const Rectangle& region = texture.region();
    return !texture.spans().empty() && texture.isRoot() && drawsWindowPixels_ &&
           blendMode() == BlendMode::NORMAL && alpha == 255 && (tint & 0xFFFFFF) == 0xFFFFFF &&
           dst.w == static_cast<float>(region.width) && dst.h == static_cast<float>(region.height) &&
           dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y);
}

void Renderer::drawSpans(const Texture& texture, int x, int y) {
    SDL_Texture* sdlTexture = texture.sdlTexture();
    const int right = static_cast<int>(viewport_.right());
    const int bottom = static_cast<int>(viewport_.bottom());
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    for (const AlphaSpan& span : texture.spans()) {
        const int left = x + span.x;
        const int top = y + span.y;
        if (left >= right || top >= bottom || left + span.w <= 0 || top + span.h <= 0) {
            continue;
        }
        const SDL_BlendMode wanted = span.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (wanted != mode) {
            SDL_SetTextureBlendMode(sdlTexture, wanted);
            mode = wanted;
        }
        const SDL_Rect src{span.x, span.y, span.w, span.h};
        const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top), static_cast<float>(span.w),
                            static_cast<float>(span.h)};
        if (coveredLater(dst)) {
            continue;
        }
        beforeDraw(span.opaque ? &dst : nullptr);
        copyUncovered(sdlTexture, src, SDL_Rect{left, top, span.w, span.h});
    }
}

void Renderer::drawGeometry(const Texture* texture, const SDL_Vertex* vertices, int numVertices,
                            const int* indices, int numIndices, BlendMode mode) {
    startDraw();
    if (!surveying_ && heldSkips()) {
        return;
    }
    if (surveying_) {
        hashValue(texture != nullptr ? texture->sdlTexture() : nullptr);
        hashValue(mode);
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

void Renderer::registerTexture(Texture* texture) {
    textures_.push_back(texture);
}

void Renderer::forgetSdlTexture(const SDL_Texture* texture) {
    stillCopies_.forget(texture);
    turned_.forget(texture);
    dropHeld();
}

void Renderer::unregisterTexture(Texture* texture) {
    auto it = std::find(textures_.begin(), textures_.end(), texture);
    if (it != textures_.end()) {
        *it = textures_.back();
        textures_.pop_back();
    }
}

} // namespace engine
